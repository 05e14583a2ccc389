/*
 * Checks that a received multi block is stored only when whole: the multi tag and zone tags are
 * present and the zone and multi checksums are current. One valid block is built, and each case
 * spoils a copy in one way. The test expects either the slot filled, renumbered and with its
 * payload intact, or the slot unchanged byte for byte.
 */
#include <gtest/gtest.h>

#include "shell/transfer/ReceivedMulti.h"

#include <cstring>
#include <functional>
#include <memory>

TEST (ReceivedMulti, OnlyAWholeMultiIsStored)
{
    auto bank = std::make_unique<MultiBank>();
    auto whole = std::make_unique<MultiBlock>();
    std::memcpy (whole->head, "MULT", 4);

    for (auto& zone : whole->zones)
        std::memcpy (zone.bytes, "ZONE", 4);

    // Marker bytes: byte 300 of zone 2 must survive the copy, and head[15] starts at 77 so its
    // renumbering to the slot shows.
    whole->zones[2].bytes[300] = 9;
    whole->head[15] = 77;
    // Checksums are computed after the edits, so the unspoiled block passes.
    multiChecksum (*whole);

    struct Case
    {
        const char* name;
        std::function<void (MultiBlock&)> spoil;
        bool stored;
    };

    // The tag case recomputes checksums, so only the missing tag can refuse it; the checksum cases
    // leave the sums stale.
    const Case cases[] =
    {
        { "whole", [] (MultiBlock&) {}, true },
        { "a zone without its tag", [] (MultiBlock& m) { m.zones[3].bytes[0] = 'z'; multiChecksum (m); }, false },
        { "no multi tag", [] (MultiBlock& m) { m.head[3] = 'X'; }, false },
        { "a stale zone checksum", [] (MultiBlock& m) { ++m.zones[1].bytes[500]; }, false },
        { "a stale multi checksum", [] (MultiBlock& m) { ++m.head[BlockHeader::checksum]; }, false },
    };

    for (const auto& c : cases)
    {
        auto received = std::make_unique<MultiBlock> (*whole);
        c.spoil (*received);
        // A copy of the slot before the store, for the byte comparison when the block is refused.
        const auto slotBefore = bank->multis[40];

        EXPECT_EQ (isWholeMulti (*received), c.stored) << c.name;
        EXPECT_EQ (storeReceivedMulti (*bank, *received, 40), c.stored) << c.name;

        if (c.stored)
        {
            // The stored copy takes the slot number, 40, in place of the 77 it arrived with.
            EXPECT_EQ (bank->multis[40].head[15], 40) << "renumbered";
            EXPECT_EQ (bank->multis[40].zones[2].bytes[300], 9);
        }
        else
        {
            EXPECT_EQ (std::memcmp (&bank->multis[40], &slotBefore, MultiBlock::size), 0) << c.name;
        }

        // Emptied so each case starts from the same slot.
        bank->multis[40] = {};
    }
}
