/*
 * Checks that zone pages 1 and 4 write nothing while they are only viewed, even over records
 * filled with random bytes, and that every control binds inside its own zone record. The Walk
 * fixture prepares two unusual multis and copies the whole settings image. After the pages have
 * been driven, the image is compared with that copy byte for byte. The pages are sized and shown
 * but never placed in a window, and settle() delivers the messages that binding and key selection
 * post. The walk runs twice, once with the pages editable and once read-only.
 */
#include <gtest/gtest.h>

#include "ZonePageTesting.h"
#include "pages/Page1Content.h"
#include "pages/Page4Content.h"
#include "support/MemoryWriter.h"

#include <cstring>

using namespace ZonePageTesting;

namespace
{
    // Fills every zone of a multi with bytes of any value, so that every
    // out-of-range case a page may meet is among them.
    void scramble (MultiBlock& multi, int seed)
    {
        juce::Random random (seed);

        // Starts after each zone's BlockHeader::length header bytes, leaving the headers as they
        // were; the fixed seed gives the same bytes on every run.
        for (auto& zone : multi.zones)
            for (size_t i = BlockHeader::length; i < ZoneBlock::size; ++i)
                zone.bytes[i] = (uint8_t) random.nextInt (256);
    }

    // Stored "NONE" notes with velocities other than 64, which only a user's choice may reset.
    void storeNonesWithOddVelocities (MultiBlock& multi)
    {
        for (auto& zone : multi.zones)
            for (int key = 0; key < ZoneBlock::keys; ++key)
            {
                // Alternates the mode, 0 on even keys and 1 on odd ones, so keys of both stored
                // modes hold these notes.
                zone.bytes[ZoneBlock::keyModes + (size_t) key] = (uint8_t) (key % 2);

                for (int n = 3; n < 8; ++n)
                {
                    // Note n of this key, for n from 3 to 7; its velocity is the byte after.
                    const size_t note = ZoneBlock::keyTable + ZoneBlock::keyEntrySize * (size_t) key + 2 * (size_t) n;
                    zone.bytes[note] = 0;
                    // A velocity from 1 to 127: key 0, note 3 gives 1 + 3 % 127 = 4.
                    zone.bytes[note + 1] = (uint8_t) (1 + (key + n) % 127);
                }
            }
    }

    struct Walk : testing::TestWithParam<bool>
    {
        void SetUp() override
        {
            scramble (*multiAt (image->bank, 63), 12);
            storeNonesWithOddVelocities (*multiAt (image->bank, 100));
            // Copied after both multis are altered, so the baseline already holds them and only
            // writes by the pages show up as differences.
            std::memcpy (copy.get(), image.get(), sizeof (SettingsImage));

            for (auto* page : std::initializer_list<juce::Component*> { &page1, &page4 })
            {
                page->setSize (pageWidth, pageHeight);
                page->setVisible (true);
            }
        }

        void expectImageUnchanged (const char* after)
        {
            const auto found = differences (reinterpret_cast<const uint8_t*> (copy.get()),
                                            reinterpret_cast<const uint8_t*> (image.get()), sizeof (SettingsImage));
            EXPECT_EQ (found, std::vector<Difference>()) << after;
        }

        std::unique_ptr<SettingsImage> image = builtInImage();
        std::unique_ptr<SettingsImage> copy = std::make_unique<SettingsImage>();
        WritesToMemory<Page1Content> page1;
        WritesToMemory<Page4Content> page4;
    };
}

// Shows every key of every zone of several multis, the pages hidden and shown
// again between zones: the whole image stays as it was, byte for byte.
TEST_P (Walk, LookingAtEveryKeyOfEveryZoneEditsNothing)
{
    const bool editable = GetParam();
    page1.setEnabled (editable);
    page4.setEditable (editable);

    // The first multi, the first user multi, the two prepared in SetUp and multi 127.
    for (int multi : { 0, firstUserMulti, 63, 100, 127 })
    {
        for (int zone = 0; zone < MultiBlock::zoneCount; ++zone)
        {
            auto* record = zoneOf (*image, multi, zone);
            page1.setZoneData (record);
            page4.setZoneData (record);
            // Twice, so messages posted while the first batch runs are delivered too.
            ASSERT_TRUE (settle());
            ASSERT_TRUE (settle());

            for (int key = 0; key < ZoneBlock::keys; ++key)
            {
                page4.selectKey (key);
                ASSERT_TRUE (settle());
                ASSERT_TRUE (settle());
            }

            // Each page is hidden and shown once more, so whatever a page does on becoming visible
            // again is covered too.
            page1.setVisible (false);
            page4.setVisible (false);
            page1.setVisible (true);
            page4.setVisible (true);
            ASSERT_TRUE (settle());
        }

        // Checked after each multi, so a failure names the multi whose walk wrote to the image.
        expectImageUnchanged (juce::String ("multi " + juce::String (multi)).toRawUTF8());
    }

    // Unbinding must also leave the image untouched.
    page1.setZoneData (nullptr);
    page4.setZoneData (nullptr);
    ASSERT_TRUE (settle());
    expectImageUnchanged ("unbinding");
}

INSTANTIATE_TEST_SUITE_P (Pages, Walk, testing::Values (true, false),
                          [] (const auto& c) { return std::string (c.param ? "Editable" : "ReadOnly"); });

// A zone record alone on the heap: a page reading past it is caught by the
// address sanitizer, and every control ends up bound inside it.
TEST (ZonePages, BindOnlyInsideTheirZoneRecord)
{
    auto image = builtInImage();
    // Exactly ZoneBlock::size bytes with nothing after them, so any read past the record leaves
    // the allocation.
    auto record = std::make_unique<uint8_t[]> (ZoneBlock::size);
    std::memcpy (record.get(), zoneOf (*image, firstUserMulti, 0), ZoneBlock::size);

    WritesToMemory<Page1Content> page1;
    WritesToMemory<Page4Content> page4;
    page1.setZoneData (record.get());
    page4.setZoneData (record.get());
    // The last key, whose key-table entry lies furthest into the record.
    page4.selectKey (ZoneBlock::keys - 1);
    ASSERT_TRUE (settle());
    ASSERT_TRUE (settle());

    EXPECT_LT (page1.highestBoundOffset(), ZoneBlock::size);

    // Recurses through all descendants; only combo boxes and number fields expose a bound pointer,
    // so only they are checked.
    std::function<void (juce::Component&)> checkBound = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            const uint8_t* bound = nullptr;

            if (auto* box = dynamic_cast<CustomComboBox*> (child))
                bound = box->getValuePtr();
            else if (auto* field = dynamic_cast<NumTextEditor*> (child))
                bound = field->getValuePtr();

            if (bound != nullptr)
            {
                // The pointer must fall in the half-open range from the record's start to its end.
                EXPECT_GE (bound, record.get());
                EXPECT_LT (bound, record.get() + ZoneBlock::size);
            }

            checkBound (*child);
        }
    };

    checkBound (page1);
    checkBound (page4);
}
