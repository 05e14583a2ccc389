/*
 * Checks a received multi's tags and checksums, and stores it into the bank only when the multi is
 * whole.
 */
#include "shell/transfer/ReceivedMulti.h"

#include <algorithm>
#include <iterator>

bool isWholeMulti (const MultiBlock& multi) noexcept
{
    const bool zonesTagged = std::all_of (std::begin (multi.zones), std::end (multi.zones),
                                          [] (const ZoneBlock& zone) { return hasTag (zone.bytes, "ZONE"); });

    return hasTag (multi.head, "MULT") && zonesTagged && multiValid (multi);
}

bool storeReceivedMulti (MultiBank& bank, MultiBlock& received, int index) noexcept
{
    // Because && short-circuits, putMulti runs only for a whole multi.
    return isWholeMulti (received) && putMulti (bank, received, index);
}
