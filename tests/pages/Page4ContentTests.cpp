/*
 * Checks Page4Content, the zone page that puts each key in key or chord mode and edits per key a
 * chord of eight notes with velocities. Page4Fixture binds the page to zone 1 of the first user
 * multi, stores optional bytes first, snapshots the zone and lets posted messages settle;
 * changes() reports each byte the page then wrote. Mode bytes start at offset 416, one per key,
 * with 0 for Key and 1 for Chord, and each key's chord takes 16 bytes from 544 as note and
 * velocity pairs. The tests check the bindings, the text shown for edge values, and that read-only
 * or unbound pages write nothing.
 */
#include <gtest/gtest.h>

#include "SyntheticMouse.h"
#include "ZonePageTesting.h"
#include "pages/ItemNames.h"
#include "pages/Page4Content.h"
#include "support/MemoryWriter.h"

#include <array>
#include <cstring>
#include <stdexcept>

using namespace ZonePageTesting;

namespace
{
    // Key k's chord starts at 544 + 16k, note n sits at +2n and its velocity right after, so key
    // 39's first note is byte 1168 and its velocity 1169.
    constexpr size_t noteByte (int key, int n)        { return 544 + 16 * (size_t) key + 2 * (size_t) n; }
    constexpr size_t velocityByte (int key, int n)    { return noteByte (key, n) + 1; }

    struct Page4Byte
    {
        size_t offset;
        int value;
    };

    // Page 4 on zone 1 of a user multi of the built-in image.
    struct Page4Fixture : testing::Test
    {
        void SetUp() override
        {
            page.setSize (pageWidth, pageHeight);
            page.setVisible (true);
            // zone points into the image, so the page writes straight into it.
            zone = zoneOf (*image, firstUserMulti, 0);
        }

        void show (std::initializer_list<Page4Byte> stored = {})
        {
            for (const auto& byte : stored)
                zone[byte.offset] = (uint8_t) byte.value;

            // The snapshot is taken after the stored bytes, so only the page's own writes show up
            // in changes().
            std::memcpy (before.data(), zone, before.size());
            page.setZoneData (zone);
            ASSERT_TRUE (settle());
            ASSERT_TRUE (settle());
            EXPECT_EQ (changes(), std::vector<Difference>()) << "showing the zone wrote to it";
        }

        // selectKey rebinds the mode and chord controls to that key's bytes; settling lets the
        // rebinding finish before any check.
        void showKey (int key)
        {
            page.selectKey (key);
            ASSERT_TRUE (settle());
            ASSERT_TRUE (settle());
        }

        std::vector<Difference> changes() const     { return differences (before.data(), zone, before.size()); }

        CustomComboBox& keyBox()                    { return *placedAt<CustomComboBox> (page, Page4At::keyBox); }
        CustomComboBox& modeBox()                   { return *placedAt<CustomComboBox> (page, Page4At::modeBox); }
        ChordComboBox& note (int n)                 { return *placedAt<ChordComboBox> (page, Page4At::note (n)); }
        NumTextEditor& velocity (int n)             { return *placedAt<NumTextEditor> (page, Page4At::velocity (n)); }
        juce::Label& velocityLabel (int n)          { return *placedAt<juce::Label> (page, Page4At::velocityLabel (n)); }

        // The chord editor is found by type among the page's children; without one the lookup
        // throws so the test fails at once.
        juce::Component& chordEditor()
        {
            for (auto* child : page.getChildren())
                if (auto* editor = dynamic_cast<Page4Content::ChordComponent*> (child))
                    return *editor;

            throw std::logic_error ("no chord editor");
        }

        std::unique_ptr<SettingsImage> image = builtInImage();
        uint8_t* zone = nullptr;
        std::array<uint8_t, ZoneBlock::size> before {};
        WritesToMemory<Page4Content> page;
    };
}

TEST_F (Page4Fixture, ABuiltInUserMultiShowsKeyA0InKeyModeWithoutTheChords)
{
    show();
    EXPECT_EQ (keyBox().getText(), "1:A0");
    EXPECT_EQ (modeBox().getText(), "Key");
    EXPECT_FALSE (chordEditor().isVisible());
    // The editor keeps its layout from x 370 to the page's right edge even while hidden.
    EXPECT_EQ (chordEditor().getBounds(), juce::Rectangle<int> (370, 0, pageWidth - 370, pageHeight));
}

TEST_F (Page4Fixture, ChoosingChordStoresItAndShowsTheKeysChord)
{
    show();
    choose (modeBox(), "Chord");

    // Choosing Chord writes 1 to key 0's mode byte and shows key 0's built-in chord: C4, E4 and G4
    // at velocity 64, then NONE with hidden velocities.
    EXPECT_EQ (changes(), (std::vector<Difference> { { 416, 0, 1 } }));
    ASSERT_TRUE (chordEditor().isVisible());

    const char* notes[] = { "C4", "E4", "G4", "NONE", "NONE", "NONE", "NONE", "NONE" };

    for (int n = 0; n < 8; ++n)
    {
        EXPECT_EQ (note (n).getText(), notes[n]) << n;
        const bool isNote = n < 3;
        EXPECT_EQ (velocity (n).isVisible(), isNote) << n;
        EXPECT_EQ (velocityLabel (n).isVisible(), isNote) << n;

        if (isNote)
        {
            EXPECT_EQ (velocity (n).getText(), "64") << n;
        }
    }

    // Back to Key writes 0 again, so the zone matches the snapshot and changes() is empty.
    choose (modeBox(), "Key");
    EXPECT_EQ (changes(), std::vector<Difference>());
    EXPECT_FALSE (chordEditor().isVisible());
}

TEST_F (Page4Fixture, SelectingAKeyShowsItsModeAndChord)
{
    // Key 39 is put in chord mode with note 72 at velocity 99; 72 shows as C5, one octave above
    // 60, C4.
    show ({ { 416 + 39, 1 }, { noteByte (39, 0), 72 }, { velocityByte (39, 0), 99 } });
    showKey (39);

    EXPECT_EQ (keyBox().getText(), "40:C4");
    EXPECT_EQ (modeBox().getText(), "Chord");
    ASSERT_TRUE (chordEditor().isVisible());
    EXPECT_EQ (note (0).getText(), "C5");
    EXPECT_EQ (velocity (0).getText(), "99");

    // Key 40 still holds mode 0, so only rebinding happened and no byte was written.
    showKey (40);
    EXPECT_EQ (modeBox().getText(), "Key");
    EXPECT_FALSE (chordEditor().isVisible());
    EXPECT_EQ (changes(), std::vector<Difference>());
}

TEST_F (Page4Fixture, EveryKeyBindsItsOwnBytes)
{
    show();

    // Every key must bind its own mode byte and all eight note and velocity bytes; the last one,
    // key 87's eighth velocity, must still fit in the zone block.
    for (int key = 0; key < ZoneBlock::keys; ++key)
    {
        showKey (key);
        ASSERT_EQ (keyBox().getText(), ItemNames::keyNames()[key]);
        EXPECT_EQ (modeBox().getValuePtr(), zone + 416 + key);

        for (int n = 0; n < 8; ++n)
        {
            EXPECT_EQ (note (n).getValuePtr(), zone + noteByte (key, n)) << key << " " << n;
            EXPECT_EQ (velocity (n).getValuePtr(), zone + velocityByte (key, n)) << key << " " << n;
        }
    }

    EXPECT_LT (velocityByte (87, 7), ZoneBlock::size);
    EXPECT_EQ (changes(), std::vector<Difference>());
}

TEST_F (Page4Fixture, SelectingAKeyOutsideTheKeyboardChangesNothing)
{
    show();
    showKey (20);
    // -1 and 88 fall outside the 88 keys and are ignored, leaving key 20 selected.
    page.selectKey (-1);
    page.selectKey (88);
    ASSERT_TRUE (settle());
    EXPECT_EQ (keyBox().getSelectedItemIndex(), 20);
}

//==============================================================================
struct ChordShownCase
{
    const char* name;
    int note, velocity;
    const char* shown;
    bool velocityShown;
};

class Page4ChordShown : public Page4Fixture,
                        public testing::WithParamInterface<ChordShownCase> {};

TEST_P (Page4ChordShown, ShowsTheNoteAndItsVelocityWithoutWriting)
{
    const auto& c = GetParam();
    show ({ { 416, 1 }, { noteByte (0, 1), c.note }, { velocityByte (0, 1), c.velocity } });

    EXPECT_EQ (note (1).getText(), c.shown);
    EXPECT_EQ (velocity (1).isVisible(), c.velocityShown);
    EXPECT_EQ (velocityLabel (1).isVisible(), c.velocityShown);
}

// Notes 21 to 108 show A0 to C8; 20 and 109 show empty text yet keep the velocity visible, unlike
// NONE.
INSTANTIATE_TEST_SUITE_P (Cases, Page4ChordShown, testing::Values (
    ChordShownCase { "MiddleC",        60, 64,  "C4",   true },
    ChordShownCase { "Lowest",         21, 64,  "A0",   true },
    ChordShownCase { "Highest",       108, 64,  "C8",   true },
    // Stored "NONE" with a velocity other than 64: binding leaves it.
    ChordShownCase { "NoneKeepsItsVelocity", 0, 100, "NONE", false },
    ChordShownCase { "BelowTheNotes",  20, 64,  "",     true },
    ChordShownCase { "AboveTheNotes", 109, 64,  "",     true }),
    [] (const auto& c) { return std::string (c.param.name); });

TEST_F (Page4Fixture, AModeOutsideKeyAndChordShowsNoneAndWritesNothing)
{
    // Key 1 gets mode 1 and key 2 mode 2, which is neither Key nor Chord: the box then shows
    // nothing and the editor stays as key 1 left it.
    show ({ { 416 + 1, 1 }, { 416 + 2, 2 } });
    showKey (1);
    ASSERT_TRUE (chordEditor().isVisible());

    showKey (2);
    EXPECT_EQ (modeBox().getText(), "");
    EXPECT_TRUE (chordEditor().isVisible());     // left as it was
    EXPECT_EQ (changes(), std::vector<Difference>());
}

//==============================================================================
struct ChordChoiceCase
{
    const char* name;
    Page4Byte stored;
    int note;
    const char* choice;
    std::vector<Difference> written;
    bool velocityShownAfter;
};

class Page4ChordChoice : public Page4Fixture,
                         public testing::WithParamInterface<ChordChoiceCase> {};

TEST_P (Page4ChordChoice, StoresTheNoteAndResetsTheVelocityOnlyForNone)
{
    const auto& c = GetParam();
    show ({ { 416, 1 }, c.stored });

    choose (note (c.note), c.choice);
    EXPECT_EQ (changes(), c.written);
    EXPECT_EQ (velocity (c.note).isVisible(), c.velocityShownAfter);
    EXPECT_EQ (velocityLabel (c.note).isVisible(), c.velocityShownAfter);
}

TEST_P (Page4ChordChoice, StoresNothingWhenReadOnly)
{
    const auto& c = GetParam();
    show ({ { 416, 1 }, c.stored });
    // A read-only page must ignore a press on the note box.
    page.setEditable (false);

    auto& box = note (c.note);
    box.mouseDown (SyntheticMouse::at (box, { 10.0f, 10.0f }));
    EXPECT_FALSE (box.isListShown());
    EXPECT_EQ (changes(), std::vector<Difference>());
}

// NONE stores note 0 and resets the velocity to 64, which writes nothing when it already holds 64;
// a real note stores its number, E5 as 76, and shows its velocity.
INSTANTIATE_TEST_SUITE_P (Cases, Page4ChordChoice, testing::Values (
    ChordChoiceCase { "NoneStoresZeroAndVelocity64", { velocityByte (0, 1), 100 }, 1, "NONE",
                      { { noteByte (0, 1), 64, 0 }, { velocityByte (0, 1), 100, 64 } }, false },
    ChordChoiceCase { "NoneWithVelocity64",          { velocityByte (0, 1), 64 }, 1, "NONE",
                      { { noteByte (0, 1), 64, 0 } }, false },
    ChordChoiceCase { "NoteForNone",                 { velocityByte (0, 3), 64 }, 3, "E5",
                      { { noteByte (0, 3), 0, 76 } }, true },
    ChordChoiceCase { "LowestNote",                  { velocityByte (0, 0), 64 }, 0, "A0",
                      { { noteByte (0, 0), 60, 21 } }, true },
    ChordChoiceCase { "HighestNote",                 { velocityByte (0, 7), 64 }, 7, "C8",
                      { { noteByte (0, 7), 0, 108 } }, true }),
    [] (const auto& c) { return std::string (c.param.name); });

struct VelocityTypedCase
{
    const char* name;
    const char* typed;
    int stored;
};

class Page4VelocityTyped : public Page4Fixture,
                           public testing::WithParamInterface<VelocityTypedCase> {};

TEST_P (Page4VelocityTyped, StoresTheVelocityWithinItsLimits)
{
    const auto& c = GetParam();
    show ({ { 416, 1 } });
    type (velocity (0), c.typed);

    // Typing 64 over the stored 64 writes nothing; the other cases are limited on store, 0 to 1
    // and 200 to 127.
    const std::vector<Difference> expected = c.stored == 64 ? std::vector<Difference>()
                                                            : std::vector<Difference> { { velocityByte (0, 0), 64, c.stored } };
    EXPECT_EQ (changes(), expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, Page4VelocityTyped, testing::Values (
    VelocityTypedCase { "Zero",       "0",   1 },
    VelocityTypedCase { "Plain",      "90",  90 },
    VelocityTypedCase { "AboveTop",   "200", 127 },
    VelocityTypedCase { "Unchanged",  "64",  64 }),
    [] (const auto& c) { return std::string (c.param.name); });

//==============================================================================
TEST_F (Page4Fixture, ReadOnlyBrowsesTheKeysButEditsNothing)
{
    show ({ { 416 + 5, 1 } });
    // Read-only leaves the key box enabled for browsing but disables the mode box and the chord
    // editor.
    page.setEditable (false);

    EXPECT_TRUE (keyBox().isEnabled());
    EXPECT_FALSE (modeBox().isEnabled());
    EXPECT_FALSE (chordEditor().isEnabled());

    // Browsing to key 5, stored in chord mode, shows its chord while writing nothing.
    choose (keyBox(), ItemNames::keyNames()[5]);
    EXPECT_EQ (modeBox().getText(), "Chord");
    EXPECT_TRUE (chordEditor().isVisible());

    modeBox().mouseDown (SyntheticMouse::at (modeBox(), { 10.0f, 10.0f }));
    EXPECT_FALSE (modeBox().isListShown());

    type (velocity (0), "9");
    velocity (0).mouseExit (SyntheticMouse::at (velocity (0), { -1.0f, 5.0f }));
    EXPECT_EQ (changes(), std::vector<Difference>());

    // Turning editing back on enables the mode box and the chord editor again.
    page.setEditable (true);
    EXPECT_TRUE (modeBox().isEnabled());
    EXPECT_TRUE (chordEditor().isEnabled());
}

TEST_F (Page4Fixture, UnboundPageWritesNothing)
{
    // With no zone bound, choices and key selection leave the controls with null pointers and
    // nothing to write.
    choose (keyBox(), "3:B0");
    choose (modeBox(), "Chord");
    page.selectKey (7);
    ASSERT_TRUE (settle());
    EXPECT_EQ (modeBox().getValuePtr(), nullptr);
    EXPECT_EQ (note (0).getValuePtr(), nullptr);
}
