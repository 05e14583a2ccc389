/*
 * Tests PlayTable, which holds four zone rows of control values: knobs in columns 0–8, faders in
 * 9–17 and volume in 18. A reload of -1 copies each zone's start values out of a MultiBlock, and a
 * reload with any other value sets every entry to it. store writes one control's column in all
 * four rows. surfaceValues turns a row into the surface's 0–100 scale.
 */
#include <gtest/gtest.h>

#include "shell/surface/PlayTable.h"

#include <memory>

namespace
{
    // A multi whose knob, fader and volume start values tell zone and control
    // apart; the bytes beside each start value hold something else.
    std::unique_ptr<MultiBlock> multiWithStartValues()
    {
        auto multi = std::make_unique<MultiBlock>();

        for (size_t z = 0; z < 4; ++z)
        {
            auto& zone = multi->zones[z].bytes;

            // Filling the whole span with 0xEE means that a read at the wrong offset or stride
            // sees 238 rather than an expected value.
            for (size_t i = 176; i < 376; ++i)
                zone[i] = 0xEE;

            for (size_t k = 0; k < 9; ++k)
            {
                // Start values sit 8 bytes apart. In zone 1, knob 3 gets 33 and fader 3 gets 43,
                // so every pair of zone and control gets its own value below 128.
                zone[179 + 8 * k] = (uint8_t) (z * 30 + k);
                zone[275 + 8 * k] = (uint8_t) (z * 30 + 10 + k);
            }

            // Volume is read at byte 371. Zone 3's volume is 110.
            zone[371] = (uint8_t) (z * 30 + 20);
        }

        return multi;
    }
}

TEST (PlayTable, StartsAtZero)
{
    PlayTable table;

    for (int z = 0; z < 4; ++z)
        for (auto value : table.row (z))
            EXPECT_EQ (value, 0);
}

TEST (PlayTable, ReloadBelowZeroLoadsEveryZonesStartValues)
{
    const auto multi = multiWithStartValues();
    PlayTable table;
    table.reload (-1, *multi);

    for (int z = 0; z < 4; ++z)
    {
        const auto& row = table.row (z);

        for (size_t k = 0; k < 9; ++k)
        {
            EXPECT_EQ (row[k], z * 30 + (int) k) << "knob " << k << " zone " << z;
            EXPECT_EQ (row[9 + k], z * 30 + 10 + (int) k) << "fader " << k << " zone " << z;
        }

        EXPECT_EQ (row[18], z * 30 + 20) << "volume, zone " << z;
    }
}

TEST (PlayTable, ReloadWithAFillSetsEveryEntry)
{
    const auto multi = multiWithStartValues();

    for (int fill : { 0, 1, 127 })
    {
        PlayTable table;
        table.reload (-1, *multi);
        // The fill replaces the values that the first reload loaded, and a fill of 0 does so too.
        table.reload (fill, *multi);

        for (int z = 0; z < 4; ++z)
            for (auto value : table.row (z))
                EXPECT_EQ (value, fill) << "fill " << fill << " zone " << z;
    }
}

TEST (PlayTable, StartValuesAreReadUnsigned)
{
    auto multi = std::make_unique<MultiBlock>();
    // 0xC8 read as a signed byte would be -56, so 200 shows it is read unsigned.
    multi->zones[2].bytes[179] = 0xC8;

    PlayTable table;
    table.reload (-1, *multi);
    EXPECT_EQ (table.row (2)[0], 200);
}

struct StoreCase
{
    int controlId;
    int column;      // -1: no column
};

TEST (PlayTable, StoresAControlInAllFourRows)
{
    // Control 1 maps to volume, controls 2–10 to faders, and 11–19 to knobs. The others have no
    // column, so store returns false and leaves every row at 0.
    const StoreCase cases[] = {
        { 1, 18 }, { 2, 9 }, { 5, 12 }, { 10, 17 }, { 11, 0 }, { 13, 2 }, { 19, 8 },
        { 0, -1 }, { 20, -1 }, { 21, -1 }, { 22, -1 }, { 31, -1 }, { 33, -1 }, { 39, -1 } };

    for (const auto& c : cases)
    {
        PlayTable table;
        EXPECT_EQ (table.store (c.controlId, 77), c.column >= 0) << c.controlId;
        EXPECT_EQ (PlayTable::columnOf (c.controlId).value_or (-1), c.column) << c.controlId;

        for (int z = 0; z < 4; ++z)
            for (size_t i = 0; i < PlayTable::columns; ++i)
                EXPECT_EQ (table.row (z)[i], (int) i == c.column ? 77 : 0) << c.controlId << " zone " << z << " column " << i;
    }
}

TEST (PlayTable, SurfaceValuesAreFractionsOfTheRow)
{
    const auto multi = multiWithStartValues();
    PlayTable table;
    table.reload (-1, *multi);

    const auto values = table.surfaceValues (1);

    // Zone 1's knob 0 holds 30, which shows as 30 × 100 / 127 ≈ 23.6.
    EXPECT_DOUBLE_EQ (values.knobs[0], 30 * 100.0 / 127.0);
    EXPECT_DOUBLE_EQ (values.knobs[8], 38 * 100.0 / 127.0);
    EXPECT_DOUBLE_EQ (values.faders[0], 40 * 100.0 / 127.0);
    EXPECT_DOUBLE_EQ (values.faders[8], 48 * 100.0 / 127.0);
    EXPECT_DOUBLE_EQ (values.volume, 50 * 100.0 / 127.0);

    table.reload (127, *multi);
    EXPECT_DOUBLE_EQ (table.surfaceValues (3).volume, 100.0);
    table.reload (64, *multi);
    EXPECT_DOUBLE_EQ (table.surfaceValues (0).knobs[4], 6400.0 / 127.0);
}

TEST (PlayTable, AZoneOutsideReadsAsTheNearestOne)
{
    const auto multi = multiWithStartValues();
    PlayTable table;
    table.reload (-1, *multi);

    // Zones out of range give a reference to the same row object as the nearest zone, not to a
    // copy.
    EXPECT_EQ (&table.row (-1), &table.row (0));
    EXPECT_EQ (&table.row (4), &table.row (3));
}
