/*
 * Tests the zone controller pages 2 and 3 against a settings image held in memory. Each test binds
 * both pages to one zone of a multi, picks entries through the group selectors as a user would,
 * and checks what the boxes and fields show, which bytes they bind to, and which bytes a choice
 * writes. The PageTest fixture owns its own built-in image and a Pages pair, and showZone must run
 * before show so that the controls have bytes to read. Most tests copy the image first and compare
 * afterwards, so any byte written just by looking fails the test.
 */
#include <gtest/gtest.h>

#include "ControllerPageProbe.h"
#include "SyntheticMouse.h"
#include "TestHost.h"
#include "support/MemoryWriter.h"

#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace ControllerPageProbe;

namespace
{
    // Fixture shared by most tests; gtest builds a new one for each test, so bytes written by one
    // test never reach another.
    struct PageTest : testing::Test
    {
        // Points both pages at the same zone bytes, then delivers the posted messages so the
        // asynchronous refresh has run before any control is read; a failed ASSERT only returns
        // from this helper, so a calling loop keeps going.
        void showZone (int multi, int zone)
        {
            auto* bytes = zoneOf (*image, multi, zone);
            pages.page2.setZoneData (bytes);
            pages.page3.setZoneData (bytes);
            ASSERT_TRUE (deliverPostedMessages());
        }

        // Shows the entry as the user does, with the group's selector.
        EntryView show (int page, int group, int entry)
        {
            // Goes through chooseItem rather than setting an id, so the same path as a click on
            // the selector's list row runs, message delivery included.
            auto& controls = pages.page (page).group (group);
            EXPECT_TRUE (chooseItem (controls.selector(), controls.selector().getItemText (entry)));
            return viewOf (controls);
        }

        // Tests that need other bytes write them into this image before calling showZone, so the
        // controls bind to what they wrote.
        std::unique_ptr<SettingsImage> image = builtInImage();
        Pages pages;
    };

}

//==============================================================================
// What a user multi of the built-in image shows.
struct BuiltInCase
{
    // Used by PrintTo and as the test name suffix, so it must be a valid gtest name that is unique
    // in its suite.
    const char* name;
    // zone counts 0 to 3 within multi 9, page is 2 or 3, and group and entry index from 0, entry
    // being the selector row.
    int zone, page, group, entry;
    EntryView shown;
};

void PrintTo (const BuiltInCase& c, std::ostream* out)   { *out << c.name; }

class BuiltInShown : public PageTest,
                     public testing::WithParamInterface<BuiltInCase> {};

// Reads one entry of the built-in multi 9 as stored and requires that showing it leaves every byte
// unchanged.
TEST_P (BuiltInShown, ShowsTheStoredEntry)
{
    const auto& c = GetParam();
    const auto before = copyOf (*image);
    showZone (userMulti, c.zone);

    EXPECT_EQ (show (c.page, c.group, c.entry), c.shown);
    EXPECT_TRUE (sameImage (*image, *before)) << "looking wrote a byte";
}

// Each view lists selector, mode, controller, initial, upper and lower texts, with controllerShown
// left true. Page 2 selectors carry numbered names, page 3 only numbers; StickDownZone2 differs
// from StickDown only by zone, so each zone shows its own bytes.
INSTANTIATE_TEST_SUITE_P (Cases, BuiltInShown, testing::Values (
    BuiltInCase { "SustainPedal",    0, 2, 0, 0, { "1:Sustain Pedal",    "Momentary", "64:Damper pedal(sustain)", "None", "127", "0" } },
    BuiltInCase { "SwitchPedal",     0, 2, 0, 1, { "2:SW Pedal",         "Momentary", "66:Sostenuto",             "None", "127", "0" } },
    BuiltInCase { "VolumeSlider",    0, 2, 1, 0, { "1:Volume Slider",    "MIDI CC",   "7:Channel Volume",         "127",  "127", "0" } },
    BuiltInCase { "ExpressionPedal", 0, 2, 1, 1, { "2:Expression Pedal", "MIDI CC",   "11:Expression Controller", "None", "127", "0" } },
    BuiltInCase { "StickUp",         0, 2, 1, 2, { "3:Stick Up",         "MIDI CC",   "1:Modulation wheel",       "0",    "127", "0" } },
    BuiltInCase { "StickDown",       0, 2, 1, 3, { "4:Stick Down",       "MIDI CC",   "1:Modulation wheel",       "0",    "127", "0" } },
    BuiltInCase { "StickDownZone2",  1, 2, 1, 3, { "4:Stick Down",       "MIDI CC",   "4:Foot controller",        "0",    "127", "0" } },
    BuiltInCase { "FirstKnob",       0, 3, 0, 0, { "1", "MIDI CC", "71:Sound Controller 2 ", "None", "127", "0" } },
    BuiltInCase { "LastKnob",        3, 3, 0, 8, { "9", "MIDI CC", "9:Undefined",            "None", "127", "0" } },
    BuiltInCase { "FirstSlider",     0, 3, 1, 0, { "1", "MIDI CC", "12:Effect Control 1",    "None", "127", "0" } },
    BuiltInCase { "FifthSlider",     2, 3, 1, 4, { "5", "MIDI CC", "24:Undefined",           "None", "127", "0" } },
    BuiltInCase { "FirstSwitch",     0, 3, 2, 0, { "1", "Toggle",  "29:Undefined",           "None", "127", "0" } },
    BuiltInCase { "LastSwitch",      1, 3, 2, 8, { "9", "Toggle",  "88:Undefined",           "None", "127", "0" } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Sweeps every entry of both pages in all four zones of multi 9 and checks only the controller
// box's selected id.
TEST_F (PageTest, EveryBuiltInEntryShowsItsController)
{
    // The controller numbers of the built-in image, entry by entry.
    const std::vector<std::vector<int>> page2 { { 64, 66 }, { 7, 11, 1, 1 } };
    // Nine entries each for knobs, sliders and switches, in group order 0, 1, 2.
    const std::vector<std::vector<int>> page3 { { 71, 73, 72, 79, 14, 17, 18, 3, 9 },
                                                { 12, 13, 22, 23, 24, 25, 26, 27, 28 },
                                                { 29, 80, 81, 82, 83, 85, 86, 87, 88 } };
    const auto before = copyOf (*image);

    for (int zone = 0; zone < 4; ++zone)
    {
        showZone (userMulti, zone);

        for (int page : { 2, 3 })
        {
            const auto& expected = page == 2 ? page2 : page3;

            for (int g = 0; g < (int) expected.size(); ++g)
            {
                for (int entry = 0; entry < (int) expected[(size_t) g].size(); ++entry)
                {
                    int controller = expected[(size_t) g][(size_t) entry];

                    // Zone 2 (index 1) sends Stick Down to controller 4; it is the only controller
                    // number in these tables that differs by zone.
                    if (page == 2 && g == 1 && entry == 3 && zone == 1)
                        controller = 4;

                    show (page, g, entry);
                    // Ids are the controller number plus one, so controller 64 is id 65 and
                    // controller 0 is id 1, leaving id 0 as ComboBox's no-selection id.
                    EXPECT_EQ (pages.page (page).group (g).controllerBox().getSelectedId(), controller + 1)
                        << "page " << page << " group " << g << " entry " << entry << " zone " << zone;
                }
            }
        }
    }

    EXPECT_TRUE (sameImage (*image, *before));
}

//==============================================================================
// Stored bytes of one entry and what the page shows of them.
struct StoredCase
{
    const char* name;
    int page, group, entry;
    // Cases give five or six bytes; the rest of the array is zero, so all eight bytes of the entry
    // are overwritten.
    std::array<uint8_t, 8> bytes;
    EntryView shown;
};

void PrintTo (const StoredCase& c, std::ostream* out)   { *out << c.name; }

class StoredShown : public PageTest,
                    public testing::WithParamInterface<StoredCase> {};

// The case's bytes go into zone 1 of multi 9 before the copy is taken, so the comparison catches
// only writes made while showing.
TEST_P (StoredShown, ShowsWhatTheBytesSayAndRewritesNone)
{
    const auto& c = GetParam();
    auto* zone = zoneOf (*image, userMulti, 0);
    // The offset comes from the page's own group description, so the bytes land where the controls
    // will bind; slider 5, for example, is at 272 + 4 * 8.
    const auto offset = pages.page (c.page).group (c.group).group.entryOffset (c.entry);
    std::memcpy (zone + offset, c.bytes.data(), c.bytes.size());
    const auto before = copyOf (*image);

    showZone (userMulti, 0);
    EXPECT_EQ (show (c.page, c.group, c.entry), c.shown);
    EXPECT_TRUE (sameImage (*image, *before)) << "looking wrote a byte";
}

// A continuous entry reads mode, controller, initial flag, initial value, min, max: { 0, 10, 0,
// 55, 20, 90 } shows MIDI CC to controller 10, initial 55, max 90, min 20. A switch reads mode,
// controller, initial state, on value, off value. Unknown bytes show empty box text, fields show
// 127 for values above it, and a continuous entry with an unknown mode hides its controller as
// Pressure does.
INSTANTIATE_TEST_SUITE_P (Cases, StoredShown, testing::Values (
    StoredCase { "PressureHidesTheController",   2, 1, 1, { 1, 7, 1, 55, 0, 127 },    { "2:Expression Pedal", "Pressure", "7:Channel Volume", "None", "127", "0", false } },
    StoredCase { "InitialValueAndLimits",        2, 1, 2, { 0, 10, 0, 55, 20, 90 },   { "3:Stick Up", "MIDI CC", "10:Pan", "55", "90", "20" } },
    StoredCase { "ControllerNotOffered",         3, 0, 3, { 0, 32, 1, 0, 0, 127 },    { "4", "MIDI CC", "", "None", "127", "0" } },
    StoredCase { "ContinuousOutOfRange",         3, 1, 8, { 2, 96, 2, 0, 200, 255 },  { "9", "", "", "", "127", "127", false } },
    StoredCase { "InitialValueOutOfRange",       3, 1, 0, { 0, 95, 0, 128, 0, 127 },  { "1", "MIDI CC", "95:Effects 5 Depth", "", "127", "0" } },
    StoredCase { "SwitchOn",                     2, 0, 1, { 0, 0, 1, 100, 20 },       { "2:SW Pedal", "Toggle", "0:Off", "On", "100", "20" } },
    StoredCase { "SwitchOff",                    3, 2, 4, { 1, 33, 2, 0, 127 },       { "5", "Momentary", "33:LSB  1", "Off", "0", "127" } },
    // A switch has no dependents: its controller shows whatever its mode.
    StoredCase { "SwitchOutOfRange",             3, 2, 8, { 5, 96, 3, 130, 255 },     { "9", "", "", "", "127", "127" } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// A user's choice and the bytes it writes: only those, nothing else in the image.
struct EntryChoiceCase
{
    const char* name;
    int page, group, entry;
    // Written before the expected copy is taken, so they belong to the starting state and are not
    // counted as writes.
    std::vector<std::pair<size_t, uint8_t>> preset;     // zone offsets set before showing
    int row;                                            // 1 mode, 2 controller, 3 initial, 4 and 5 fields
    const char* choice;                                 // item chosen or text typed
    // Zone offsets and the values the choice must leave there; every other byte must stay as it
    // was before the choice.
    std::vector<std::pair<size_t, uint8_t>> written;
};

void PrintTo (const EntryChoiceCase& c, std::ostream* out)   { *out << c.name; }

class UserChoice : public PageTest,
                   public testing::WithParamInterface<EntryChoiceCase> {};

// Works in zone 2 (index 1) of multi 9; the expected image is the preset image with only the
// written bytes changed, so any other write fails.
TEST_P (UserChoice, WritesTheChosenValueOnly)
{
    const auto& c = GetParam();
    auto* zone = zoneOf (*image, userMulti, 1);

    for (const auto& [offset, value] : c.preset)
        zone[offset] = value;

    auto expected = copyOf (*image);
    auto* expectedZone = zoneOf (*expected, userMulti, 1);

    for (const auto& [offset, value] : c.written)
        expectedZone[offset] = value;

    // Presets are in place before binding, so the controls see them, e.g. the max of 90 that a
    // typed minimum is clamped to.
    showZone (userMulti, 1);
    show (c.page, c.group, c.entry);
    auto& controls = pages.page (c.page).group (c.group);

    // Rows 1 to 3 are combo boxes chosen by item text, so a text missing from the box fails the
    // ASSERT; rows 4 and 5 are fields filled by typing.
    switch (c.row)
    {
        case 1:  ASSERT_TRUE (chooseItem (controls.modeBox(), c.choice)); break;
        case 2:  ASSERT_TRUE (chooseItem (controls.controllerBox(), c.choice)); break;
        case 3:  ASSERT_TRUE (chooseItem (controls.initialBox(), c.choice)); break;
        case 4:  type (controls.upperField(), c.choice); break;
        default: type (controls.lowerField(), c.choice); break;
    }

    // Delivers anything still posted after the choice or typing, so every write has landed before
    // the bytes are compared.
    ASSERT_TRUE (deliverPostedMessages());

    // Compared byte by byte first so a failure names the zone offset; sameImage then covers the
    // rest of the image.
    for (size_t i = 0; i < ZoneBlock::size; ++i)
        EXPECT_EQ ((int) zone[i], (int) expectedZone[i]) << "zone byte " << i;

    EXPECT_TRUE (sameImage (*image, *expected));
}

// In zone 2, pedals start at 144, controllers at 368, knobs at 176, sliders at 272 and switches at
// 64, eight bytes an entry. A continuous initial choice writes the flag at entry + 2 (0 for a
// value, 1 for None) and the value at entry + 3. Typed limits are clamped: 200 stores 127, a min
// of 100 under a max of 90 stores 90, and a max of 5 over a min of 20 stores 20.
INSTANTIATE_TEST_SUITE_P (Cases, UserChoice, testing::Values (
    EntryChoiceCase { "PedalToggle",           2, 0, 0, {},              1, "Toggle",                   { { 144, 0 } } },
    EntryChoiceCase { "PedalController",       2, 0, 1, {},              2, "64:Damper pedal(sustain)", { { 153, 64 } } },
    EntryChoiceCase { "PedalInitialOn",        2, 0, 1, {},              3, "On",                       { { 154, 1 } } },
    EntryChoiceCase { "PedalOnValueAbove127",  2, 0, 0, { { 147, 10 } }, 4, "200",                      { { 147, 127 } } },
    EntryChoiceCase { "PedalOffValue",         2, 0, 0, {},              5, "64",                       { { 148, 64 } } },
    EntryChoiceCase { "VolumePressure",        2, 1, 0, {},              1, "Pressure",                 { { 368, 1 } } },
    EntryChoiceCase { "StickController",       2, 1, 2, {},              2, "64:Damper pedal(sustain)", { { 385, 64 } } },
    EntryChoiceCase { "ExpressionInitial55",   2, 1, 1, {},              3, "55",                       { { 378, 0 }, { 379, 55 } } },
    EntryChoiceCase { "VolumeInitialNone",     2, 1, 0, {},              3, "None",                     { { 370, 1 }, { 371, 0 } } },
    EntryChoiceCase { "KnobMinimumAboveMax",   3, 0, 6, { { 229, 90 } }, 5, "100",                      { { 228, 90 } } },
    EntryChoiceCase { "KnobMaximum",           3, 0, 6, {},              4, "90",                       { { 229, 90 } } },
    EntryChoiceCase { "SliderMaximumBelowMin", 3, 1, 3, { { 300, 20 } }, 4, "5",                        { { 301, 20 } } },
    EntryChoiceCase { "SliderFromNotOffered",  3, 1, 4, { { 305, 32 } }, 2, "33:LSB  1",                { { 305, 33 } } },
    EntryChoiceCase { "KnobPressure",          3, 0, 1, {},              1, "Pressure",                 { { 184, 1 } } },
    EntryChoiceCase { "SwitchOffValue",        3, 2, 3, {},              5, "64",                       { { 92, 64 } } },
    EntryChoiceCase { "SwitchInitialOff",      3, 2, 8, {},              3, "Off",                      { { 130, 2 } } },
    EntryChoiceCase { "SwitchMomentary",       3, 2, 8, {},              1, "Momentary",                { { 128, 1 } } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST_F (PageTest, PressureHidesTheControllerAndItsLabelForEveryBoundEntry)
{
    // Byte 0 of each entry is its mode: 376 is controllers entry 1 (368 + 8), 184 is knob entry 1
    // (176 + 8), and 72 is switch entry 1 (64 + 8).
    auto* zone = zoneOf (*image, userMulti, 0);
    zone[376] = 1;      // continuous 2: Pressure
    zone[184] = 1;      // knob 2: Pressure
    zone[72] = 1;       // switch 2: Momentary, which hides nothing
    showZone (userMulti, 0);

    // Going back to entry 1 after entry 0 checks that the controller is hidden again from the
    // entry's own bytes, not left over from the entry shown before.
    const std::vector<std::tuple<int, int, int, bool>> steps {
        { 2, 1, 1, false }, { 2, 1, 0, true }, { 2, 1, 1, false }, { 2, 1, 2, true },
        { 3, 0, 1, false }, { 3, 0, 2, true },
        { 3, 2, 1, true },
    };

    for (const auto& [page, group, entry, shown] : steps)
        EXPECT_EQ (show (page, group, entry).controllerShown, shown) << "page " << page << " group " << group << " entry " << entry;

    // The user's choice of "MIDI CC" shows them again.
    show (2, 1, 1);
    // Choosing MIDI CC stores 0 in continuous 2's mode byte, which the last check reads back.
    auto& controllers = pages.page2.group (Page2Content::controllers);
    ASSERT_TRUE (chooseItem (controllers.modeBox(), "MIDI CC"));
    EXPECT_TRUE (controllers.controllerBox().isVisible());
    EXPECT_TRUE (controllers.destinationLabel().isVisible());
    EXPECT_EQ (zone[376], 0);
}

// For every entry in zone 4, each of the five row controls must point into its entry at the
// layout's row offsets and stay inside the zone.
TEST_F (PageTest, EveryControlBindsInsideItsEntryOfTheZone)
{
    showZone (userMulti, 3);
    const auto* zone = zoneOf (*image, userMulti, 3);
    // First byte past zone 4's block, which no bound byte may reach.
    const auto* nextZoneOrTail = zone + ZoneBlock::size;

    for (int page : { 2, 3 })
    {
        for (int g = 0; g < pages.page (page).groupCount(); ++g)
        {
            auto& controls = pages.page (page).group (g);
            const auto& group = controls.group;
            // fieldsOf gives the layout's row offsets, its last used byte, and whether its upper
            // and lower fields limit each other.
            const auto fields = ControllerGroups::fieldsOf (group.layout);

            for (int entry = 0; entry < group.entryCount; ++entry)
            {
                show (page, g, entry);
                const auto* first = zone + group.entryOffset (entry);
                // In row order (mode, controller, initial, upper, lower), matching rowOffsets.
                const uint8_t* bound[] = { controls.modeBox().getValuePtr(), controls.controllerBox().getValuePtr(),
                                           controls.initialBox().getValuePtr(), controls.upperField().getValuePtr(),
                                           controls.lowerField().getValuePtr() };

                for (int row = 0; row < ControllerGroups::rowCount; ++row)
                {
                    EXPECT_EQ (bound[row], first + fields.rowOffsets[(size_t) row]) << "page " << page << " group " << g << " row " << row + 1;
                    EXPECT_GE (bound[row], zone);
                }

                // The continuous initial state reads its value byte too.
                EXPECT_LT (bound[2] + (group.isSwitch() ? 0 : 1), nextZoneOrTail);
                // Every byte the layout uses lies inside one entry of entrySize bytes, so entries
                // never overlap.
                EXPECT_LT (first + fields.lastByte, first + ControllerGroups::entrySize);
                // The whole group ends at or before the zone's key modes.
                EXPECT_LE (group.end(), ZoneBlock::keyModes);

                if (fields.minMaxPair)
                {
                    // A min/max pair: both fields check against the stored min at entry + 4 and
                    // max at entry + 5, which is how a typed min is clamped to the stored max.
                    EXPECT_EQ (controls.upperField().upperLimitPtr, first + 5);
                    EXPECT_EQ (controls.upperField().lowerLimitPtr, first + 4);
                    EXPECT_EQ (controls.lowerField().upperLimitPtr, first + 5);
                    EXPECT_EQ (controls.lowerField().lowerLimitPtr, first + 4);
                }
                else
                {
                    // Without a pair, each field is limited only by its own fixed bounds.
                    EXPECT_EQ (controls.upperField().upperLimitPtr, &controls.upperField().maxValue);
                    EXPECT_EQ (controls.lowerField().lowerLimitPtr, &controls.lowerField().minValue);
                }
            }
        }
    }
}

//==============================================================================
TEST (ControllerPages, GroupsCarryTheirItemsLabelsAndPlaces)
{
    // Needs no image: items, labels and bounds come from construction, at the size Pages gives.
    Pages pages;
    struct Expected
    {
        int page, group;
        std::vector<std::string> items, labels;
        juce::Rectangle<int> title, selector, firstRowLabel, lastRowControl;
    };

    const std::vector<std::string> continuousRows { "Mode", "MIDI Destination", "Initial State", "Max Value", "Min Value" };
    const std::vector<std::string> switchRows { "Mode", "MIDI Destination", "Initial State", "On Value", "Off Value" };
    const std::vector<std::string> numbers { "1", "2", "3", "4", "5", "6", "7", "8", "9" };
    // Puts the group title before the five row labels, giving the texts of all labelCount labels
    // in order.
    const auto with = [] (const char* title, std::vector<std::string> rows) { rows.insert (rows.begin(), title); return rows; };

    // Bounds are x, y, width, height within a 1120 by 310 page.
    const std::vector<Expected> groups {
        { 2, 0, { "1:Sustain Pedal", "2:SW Pedal" }, with ("Switch Controller:", switchRows),
          { 280, 65, 150, 22 }, { 400, 65, 200, 22 }, { 280, 110, 100, 22 }, { 400, 270, 200, 22 } },
        { 2, 1, { "1:Volume Slider", "2:Expression Pedal", "3:Stick Up", "4:Stick Down" }, with ("CC Controller:", continuousRows),
          { 681, 65, 150, 22 }, { 801, 65, 200, 22 }, { 681, 110, 100, 22 }, { 801, 270, 200, 22 } },
        { 3, 0, numbers, with ("Virtual Knob:", continuousRows),
          { 50, 65, 150, 22 }, { 200, 65, 80, 22 }, { 50, 108, 100, 22 }, { 170, 260, 200, 22 } },
        { 3, 1, numbers, with ("Virtual Slider:", continuousRows),
          { 400, 65, 150, 22 }, { 550, 65, 80, 22 }, { 400, 108, 100, 22 }, { 520, 260, 200, 22 } },
        { 3, 2, numbers, with ("Virtual Switch:", switchRows),
          { 750, 65, 150, 22 }, { 900, 65, 80, 22 }, { 750, 108, 100, 22 }, { 870, 260, 200, 22 } },
    };

    for (const auto& e : groups)
    {
        auto& controls = pages.page (e.page).group (e.group);
        std::vector<std::string> items, labels;

        for (int i = 0; i < controls.selector().getNumItems(); ++i)
        {
            items.push_back (controls.selector().getItemText (i).toStdString());
            // Selector ids start at 1, one above the row index.
            EXPECT_EQ (controls.selector().getItemId (i), i + 1);
        }

        for (int i = 0; i < ControllerGroups::labelCount; ++i)
            labels.push_back (controls.label (i).getText().toStdString());

        EXPECT_EQ (items, e.items);
        EXPECT_EQ (labels, e.labels);
        EXPECT_EQ (controls.label (0).getBounds(), e.title);
        EXPECT_EQ (controls.selector().getBounds(), e.selector);
        EXPECT_EQ (controls.label (1).getBounds(), e.firstRowLabel);
        EXPECT_EQ (controls.lowerField().getBounds(), e.lastRowControl);
        EXPECT_EQ (controls.destinationLabel().getText(), "MIDI Destination");

        // Selectors and labels on the page, the row controls on the entry panel.
        EXPECT_EQ (controls.selector().getParentComponent(), &pages.page (e.page));
        EXPECT_EQ (controls.label (0).getParentComponent(), &pages.page (e.page));
        EXPECT_NE (controls.modeBox().getParentComponent(), &pages.page (e.page));
        // The row controls sit on an entry panel whose parent is the page.
        EXPECT_EQ (controls.modeBox().getParentComponent()->getParentComponent(), &pages.page (e.page));
    }

    // Page 2's state lights share the pedal group's entry panel.
    EXPECT_EQ (pages.page2.stateLights().light (2).getParentComponent(),
               pages.page2.group (0).modeBox().getParentComponent());
}

//==============================================================================
TEST_F (PageTest, UnboundPagesBindAndWriteNothing)
{
    // Bind calls made before any zone data bind nothing, but page 3 still moves its selector to
    // slider 5.
    auto& volume = pages.page2.group (Page2Content::controllers);
    pages.page2.bindController (2);
    pages.page3.selectControl (1, 4);
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (volume.modeBox().getValuePtr(), nullptr);
    EXPECT_EQ (pages.page3.group (Page3Content::sliders).modeBox().getValuePtr(), nullptr);
    EXPECT_EQ (pages.page3.group (Page3Content::sliders).selector().getText(), "5");

    // The first binding takes the entry the selector shows.
    showZone (userMulti, 0);
    // Slider 5 binds at 272 + 4 * 8, while page 2's earlier bindController (2) is not kept and
    // volume shows entry 0.
    EXPECT_EQ (pages.page3.group (Page3Content::sliders).modeBox().getValuePtr(),
               zoneOf (*image, userMulti, 0) + 272 + 4 * 8);
    EXPECT_EQ (volume.selector().getText(), "1:Volume Slider");

    // Unbinding lets go of the zone.
    pages.page2.setZoneData (nullptr);
    // A null zone drops every binding and turns the state lights off.
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (volume.modeBox().getValuePtr(), nullptr);
    EXPECT_EQ (volume.lowerField().getValuePtr(), nullptr);
    EXPECT_FALSE (pages.page2.stateLights().isLit (2));
}

// Entry 3 of the controllers group stays chosen across zones and rebinds to the new zone's bytes,
// so it shows zone 2's controller 4 where zone 1 has controller 1.
TEST_F (PageTest, TheChosenEntryStaysChosenInAnotherZone)
{
    showZone (userMulti, 0);
    EXPECT_EQ (show (2, 1, 3).controller, "1:Modulation wheel");

    showZone (userMulti, 1);
    auto& controllers = pages.page2.group (Page2Content::controllers);
    EXPECT_EQ (viewOf (controllers).selector, "4:Stick Down");
    EXPECT_EQ (viewOf (controllers).controller, "4:Foot controller");
    EXPECT_EQ (controllers.modeBox().getValuePtr(), zoneOf (*image, userMulti, 1) + 368 + 24);
}

TEST_F (PageTest, TheZoneEditorsSelectionsBindTheirEntry)
{
    showZone (userMulti, 2);
    auto* zone = zoneOf (*image, userMulti, 2);

    // Slider 5 pressed on the surface.
    pages.page3.selectControl (1, 4);
    // selectControl takes a page 3 group and entry: group 1 entry 4 is slider 5, whose controller
    // byte is at 272 + 32 + 1.
    ASSERT_TRUE (deliverPostedMessages());
    auto& sliders = pages.page3.group (Page3Content::sliders);
    EXPECT_EQ (sliders.selector().getText(), "5");
    EXPECT_EQ (sliders.controllerBox().getValuePtr(), zone + 272 + 32 + 1);
    EXPECT_EQ (sliders.controllerBox().getText(), "24:Undefined");

    pages.page3.selectControl (0, 6);
    pages.page3.selectControl (2, 8);
    ASSERT_TRUE (deliverPostedMessages());
    // Knob 7 binds at 176 + 6 * 8 and switch 9 at 64 + 8 * 8.
    EXPECT_EQ (pages.page3.group (Page3Content::knobs).modeBox().getValuePtr(), zone + 176 + 48);
    EXPECT_EQ (pages.page3.group (Page3Content::switches).modeBox().getValuePtr(), zone + 64 + 64);

    // The volume slider pressed: bindController (0), then updateContent.
    show (2, 1, 3);
    // Stick Down was shown, yet entry 0 plus updateContent puts the volume slider back; its
    // initial flag binds at 368 + 2.
    pages.page2.bindController (0);
    pages.page2.updateContent();
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (viewOf (pages.page2.group (Page2Content::controllers)).selector, "1:Volume Slider");
    EXPECT_EQ (pages.page2.group (Page2Content::controllers).initialBox().getValuePtr(), zone + 370);

    pages.page2.bindPedal (1);
    pages.page3.bindKnob (3);
    // A negative slider index leaves slider 5 chosen.
    pages.page3.bindSlider (-1);
    pages.page3.bindSwitch (0);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (viewOf (pages.page2.group (Page2Content::pedals)).selector, "2:SW Pedal");
    EXPECT_EQ (viewOf (pages.page3.group (Page3Content::knobs)).selector, "4");
    EXPECT_EQ (viewOf (pages.page3.group (Page3Content::sliders)).selector, "5");
    EXPECT_EQ (viewOf (pages.page3.group (Page3Content::switches)).selector, "1");

    // Entries and groups outside the tables change nothing.
    pages.page2.bindPedal (2);
    pages.page3.bindKnob (9);
    pages.page3.selectControl (3, 0);
    pages.page3.selectControl (0, -2);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (viewOf (pages.page2.group (Page2Content::pedals)).selector, "2:SW Pedal");
    EXPECT_EQ (viewOf (pages.page3.group (Page3Content::knobs)).selector, "4");
}

//==============================================================================
TEST_F (PageTest, StateLightsShowTheStoredStateWhenThePageIsShownAgain)
{
    // Zone byte 21 holds the state the lights show; built-in zone 1 lights state 2.
    auto* zone = zoneOf (*image, userMulti, 0);
    showZone (userMulti, 0);
    auto& lights = pages.page2.stateLights();
    EXPECT_TRUE (lights.isLit (2));

    lights.light (1).triggerClick();
    ASSERT_TRUE (deliverPostedMessages());
    // Light 1 wrote 1 here, and light 0 writes 0 below.
    EXPECT_EQ (zone[21], 1);
    EXPECT_TRUE (lights.isLit (1));

    // Page 1's lights write the same byte while page 2 is hidden.
    pages.page2.setVisible (false);
    // A separate set of lights on its own component, bound to the same zone bytes, changes byte 21
    // while page 2 cannot see it.
    juce::Component page1;
    WritesToMemory<ZoneStateLights> page1Lights;
    page1Lights.addTo (page1);
    page1Lights.bindTo (zone);
    page1Lights.light (0).triggerClick();
    ASSERT_TRUE (deliverPostedMessages());
    ASSERT_EQ (zone[21], 0);

    // Showing page 2 again rereads byte 21, so light 0 is lit and light 1 is dark.
    pages.page2.setVisible (true);
    EXPECT_TRUE (lights.isLit (0));
    EXPECT_FALSE (lights.isLit (1));
}

//==============================================================================
TEST_F (PageTest, ReadOnlyPagesBrowseEntriesButWriteNothing)
{
    auto* zone = zoneOf (*image, userMulti, 0);
    showZone (userMulti, 0);
    pages.page2.setEditable (false);
    pages.page3.setEditable (false);
    const auto before = copyOf (*image);

    for (int page : { 2, 3 })
    {
        for (int g = 0; g < pages.page (page).groupCount(); ++g)
        {
            auto& controls = pages.page (page).group (g);
            show (page, g, controls.group.entryCount - 1);
            // Read-only pages still bind: the mode box of the last entry points at that entry's
            // first byte.
            ASSERT_EQ (controls.modeBox().getValuePtr(), zone + controls.group.entryOffset (controls.group.entryCount - 1));

            // Selectors and labels stay enabled so entries can be browsed; only the row controls
            // are disabled.
            EXPECT_TRUE (controls.selector().isEnabled());
            EXPECT_TRUE (controls.label (1).isEnabled());
            EXPECT_FALSE (controls.modeBox().isEnabled());

            // A press opens no list; typing and leaving a field stores nothing.
            for (CustomComboBox* box : { static_cast<CustomComboBox*> (&controls.modeBox()),
                                         static_cast<CustomComboBox*> (&controls.controllerBox()),
                                         static_cast<CustomComboBox*> (&controls.initialBox()) })
            {
                // Calling mouseDown directly skips JUCE's own blocking of events to disabled
                // components, so this checks that the box itself refuses.
                box->mouseDown (SyntheticMouse::at (*box, { 5.0f, 5.0f }));
                EXPECT_FALSE (box->isListShown());
            }

            for (NumTextEditor* field : { &controls.upperField(), &controls.lowerField() })
            {
                // Every way a field could store is tried: typing and leaving, setting text with
                // the mouse leaving, and the up key.
                type (*field, "3");
                field->setText ("5");
                field->mouseExit (SyntheticMouse::at (*field, { 300.0f, 5.0f }));
                field->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
            }
        }
    }

    // A light click is refused too; light 2 stays lit from the stored state.
    pages.page2.stateLights().light (0).triggerClick();
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_TRUE (sameImage (*image, *before));
    EXPECT_TRUE (pages.page2.stateLights().isLit (2));

    // Editable again, the same entry takes the user's choice.
    pages.page3.setEditable (true);
    // Switch 9 is still bound, so Momentary writes 1 to its mode byte at 64 + 64.
    ASSERT_TRUE (chooseItem (pages.page3.group (Page3Content::switches).modeBox(), "Momentary"));
    EXPECT_EQ (zone[64 + 64], 1);
}

TEST_F (PageTest, MakingThePageReadOnlyClosesAnOpenList)
{
    // The page is placed in a visible host before the press, so the list can open.
    TestHost host (1280, 680);
    host.addAndMakeVisible (pages.page2);
    pages.page2.setTopLeftPosition (160, 60);
    showZone (userMulti, 0);

    auto& mode = pages.page2.group (Page2Content::controllers).modeBox();
    mode.mouseDown (SyntheticMouse::at (mode, { 5.0f, 5.0f }));
    ASSERT_TRUE (mode.isListShown());

    pages.page2.setEditable (false);
    EXPECT_FALSE (mode.isListShown());
}

//==============================================================================
namespace
{
    // Fills every zone of a multi with bytes of every value, in and out of range.
    void scramble (SettingsImage& image, int multi)
    {
        // Seeded from the multi number, so every run scrambles the same bytes and a failure
        // repeats.
        std::mt19937 random (1234u + (unsigned) multi);

        for (int zone = 0; zone < 4; ++zone)
        {
            auto* bytes = zoneOf (image, multi, zone);

            // Starts past the block header, leaving it as it was; every later byte of the zone
            // gets any value from 0 to 255.
            for (size_t i = BlockHeader::length; i < ZoneBlock::size; ++i)
                bytes[i] = static_cast<uint8_t> (random() & 0xff);
        }
    }
}

TEST_F (PageTest, WalkingEveryEntryOfEveryZoneLeavesTheImageAsItWas)
{
    // Multi index 60 is scrambled so out-of-range bytes are walked too, alongside multis 0 and 127
    // as stored.
    scramble (*image, 60);
    const auto before = copyOf (*image);

    // Both editable and read-only pages are walked, since showing must write nothing either way.
    for (bool editable : { true, false })
    {
        pages.page2.setEditable (editable);
        pages.page3.setEditable (editable);

        for (int multi : { 0, 60, 127 })
        {
            for (int zone = 0; zone < 4; ++zone)
            {
                showZone (multi, zone);

                for (int page : { 2, 3 })
                {
                    for (int g = 0; g < pages.page (page).groupCount(); ++g)
                    {
                        const int count = pages.page (page).group (g).group.entryCount;

                        // Forward through the selector first, then backward through the editor's
                        // own bind calls, so both ways of choosing an entry are covered.
                        for (int entry = 0; entry < count; ++entry)
                            show (page, g, entry);

                        for (int entry = count - 1; entry >= 0; --entry)
                        {
                            if (page == 2)
                                g == 0 ? pages.page2.bindPedal (entry) : pages.page2.bindController (entry);
                            else
                                pages.page3.selectControl (g, entry);

                            ASSERT_TRUE (deliverPostedMessages());
                        }
                    }
                }

                // Hiding and showing page 2 makes it reread its state lights, which must write
                // nothing either.
                pages.page2.setVisible (false);
                pages.page2.setVisible (true);
                ASSERT_TRUE (deliverPostedMessages());
            }
        }
    }

    // Multi by multi first, so a failure names the multi counted from 1; sameImage then checks the
    // whole image.
    for (int multi = 0; multi < MultiBank::capacity; ++multi)
        EXPECT_EQ (std::memcmp (multiAt (image->bank, multi), multiAt (before->bank, multi), MultiBlock::size), 0) << "multi " << multi + 1;

    EXPECT_TRUE (sameImage (*image, *before));
}
