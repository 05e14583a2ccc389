#pragma once

#include "store/SettingsImage.h"

// A multi as the keyboard sent it: stored only when it is whole, that is with
// its "MULT" tag, the "ZONE" tag of each of its four zones and every checksum right.
bool isWholeMulti (const MultiBlock& multi) noexcept;

// Stores a whole multi in the slot, renumbered to it; false, and the slot
// left as it was, for anything else.
bool storeReceivedMulti (MultiBank& bank, MultiBlock& received, int index) noexcept;
