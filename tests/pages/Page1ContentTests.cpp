/*
 * Checks Page1Content, the first zone page, on zones of the first user multi in the built-in
 * image: which text each control shows for a stored byte, which bytes a choice, a typed value or a
 * light press writes, and that a disabled or unbound page writes nothing. Page1Fixture stores
 * chosen bytes into the zone, snapshots it, binds the page and drains messages; changes() then
 * lists each byte that differs from the snapshot as offset, old and new value. Parameterised
 * suites run tables of cases through the same fixture, each case named for the test output.
 */
#include <gtest/gtest.h>

#include "SyntheticMouse.h"
#include "TestHost.h"
#include "ZonePageTesting.h"
#include "pages/ItemNames.h"
#include "pages/Page1Content.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"

#include <array>
#include <cstring>

using namespace ZonePageTesting;

namespace
{
    // Key texts come from ItemNames so the cases compare against exactly what the key boxes list.
    juce::String keyName (int key)     { return ItemNames::keyNames()[key]; }

    // A default Page1Byte stores nothing, which is how cases written as {} leave the zone as
    // built.
    struct Page1Byte
    {
        int offset = -1;     // -1: none
        int value = 0;
    };

    // Page 1 on a zone of a user multi of the built-in image.
    struct Page1Fixture : testing::Test
    {
        void SetUp() override
        {
            page.setSize (pageWidth, pageHeight);
            page.setVisible (true);
        }

        // Bytes are stored before the snapshot, so they count as the starting state and only the
        // page's own writes appear in changes().
        void show (int zoneIndex, std::initializer_list<Page1Byte> stored = {})
        {
            // zoneOf points into the image, so stored bytes and the page's writes both land in the
            // image itself.
            zone = zoneOf (*image, firstUserMulti, zoneIndex);

            for (const auto& byte : stored)
                if (byte.offset >= 0)
                    zone[byte.offset] = (uint8_t) byte.value;

            std::memcpy (before.data(), zone, before.size());
            page.setZoneData (zone);
            // Two deliveries let a message posted while the first batch runs be handled too before
            // the no-write check.
            ASSERT_TRUE (deliverPostedMessages());
            ASSERT_TRUE (deliverPostedMessages());
            // Binding and showing must never write, so every test starts with changes() empty.
            EXPECT_EQ (changes(), std::vector<Difference>()) << "showing the zone wrote to it";
        }

        std::vector<Difference> changes() const    { return differences (before.data(), zone, before.size()); }

        CustomComboBox& box (juce::Point<int> at)  { return *controlAt<CustomComboBox> (page, at); }
        NumTextEditor& field (juce::Point<int> at) { return *controlAt<NumTextEditor> (page, at); }

        // A light not found at its position counts as unlit, so a missing control fails the
        // comparison instead of crashing.
        std::array<bool, 3> lit()
        {
            std::array<bool, 3> states {};

            for (int i = 0; i < 3; ++i)
                if (auto* light = controlAt<juce::DrawableButton> (page, Page1At::lights[i]))
                    states[(size_t) i] = isLitArt (*light);

            return states;
        }

        std::unique_ptr<SettingsImage> image = builtInImage();
        uint8_t* zone = nullptr;
        std::array<uint8_t, ZoneBlock::size> before {};
        WritesToMemory<Page1Content> page;
    };
}

//==============================================================================
struct Page1ShownCase
{
    const char* name;
    int zone;
    Page1Byte stored;
    juce::Point<int> at;
    const char* shown;
};

class Page1Shown : public Page1Fixture,
                   public testing::WithParamInterface<Page1ShownCase> {};

TEST_P (Page1Shown, ShowsTheStoredByteAndWritesNothing)
{
    const auto& c = GetParam();
    show (c.zone, { c.stored });
    EXPECT_EQ (shownAt (page, c.at), juce::String (c.shown));
}

// Zone 1 as built covers all 88 keys, "1:A0" to "88:C8", with program 1 and channel 1.
INSTANTIATE_TEST_SUITE_P (BuiltInZone1, Page1Shown, testing::Values (
    Page1ShownCase { "KeyLow",         0, {}, Page1At::keyLow,        "1:A0" },
    Page1ShownCase { "KeyHigh",        0, {}, Page1At::keyHigh,       "88:C8" },
    Page1ShownCase { "Program",        0, {}, Page1At::program,       "1" },
    Page1ShownCase { "VelocityMin",    0, {}, Page1At::velocityMin,   "1" },
    Page1ShownCase { "VelocityMax",    0, {}, Page1At::velocityMax,   "127" },
    Page1ShownCase { "BankMsb",        0, {}, Page1At::bankMsb,       "0" },
    Page1ShownCase { "BankLsb",        0, {}, Page1At::bankLsb,       "0" },
    Page1ShownCase { "BendUp",         0, {}, Page1At::bendUp,        "2" },
    Page1ShownCase { "BendDown",       0, {}, Page1At::bendDown,      "2" },
    Page1ShownCase { "Channel",        0, {}, Page1At::channel,       "1" },
    Page1ShownCase { "Destination",    0, {}, Page1At::destination,   "MIDI / USB" },
    Page1ShownCase { "Transposition",  0, {}, Page1At::transposition, "0" }),
    [] (const auto& c) { return std::string (c.param.name); });

// Programs and channels that differ from zone to zone catch a page that reads the wrong zone.
INSTANTIATE_TEST_SUITE_P (BuiltInOtherZones, Page1Shown, testing::Values (
    Page1ShownCase { "Zone2Program",   1, {}, Page1At::program, "33" },
    Page1ShownCase { "Zone3Program",   2, {}, Page1At::program, "41" },
    Page1ShownCase { "Zone4Program",   3, {}, Page1At::program, "55" },
    Page1ShownCase { "Zone2Channel",   1, {}, Page1At::channel, "2" },
    Page1ShownCase { "Zone4Channel",   3, {}, Page1At::channel, "4" }),
    [] (const auto& c) { return std::string (c.param.name); });

// A byte just past a control's range shows empty text: program 128 is "NONE" but 129 is empty,
// channel byte 15 shows "16" but 16 is empty. Transposition shows the byte minus 64, so 28 to 100
// gives -36 to 36, while bend up shows 12 for a stored 30.
INSTANTIATE_TEST_SUITE_P (EdgeBytes, Page1Shown, testing::Values (
    Page1ShownCase { "NoProgram",              0, { 18, 128 }, Page1At::program,       "NONE" },
    Page1ShownCase { "ProgramOutOfRange",      0, { 18, 129 }, Page1At::program,       "" },
    Page1ShownCase { "Channel16",              0, { 19, 15 },  Page1At::channel,       "16" },
    Page1ShownCase { "ChannelOutOfRange",      0, { 19, 16 },  Page1At::channel,       "" },
    Page1ShownCase { "DestinationUsb",         0, { 20, 2 },   Page1At::destination,   "USB" },
    Page1ShownCase { "DestinationOutOfRange",  0, { 20, 3 },   Page1At::destination,   "" },
    Page1ShownCase { "KeyOutOfRange",          0, { 23, 88 },  Page1At::keyHigh,       "" },
    Page1ShownCase { "TranspositionLowest",    0, { 34, 28 },  Page1At::transposition, "-36" },
    Page1ShownCase { "TranspositionHighest",   0, { 34, 100 }, Page1At::transposition, "36" },
    Page1ShownCase { "TranspositionBelow",     0, { 34, 27 },  Page1At::transposition, "" },
    Page1ShownCase { "TranspositionAbove",     0, { 34, 101 }, Page1At::transposition, "" },
    Page1ShownCase { "BankTop",                0, { 16, 127 }, Page1At::bankMsb,       "127" },
    Page1ShownCase { "BendAboveTwelve",        0, { 27, 30 },  Page1At::bendUp,        "12" }),
    [] (const auto& c) { return std::string (c.param.name); });

// Byte 21 chooses the lit light: zone 1 as built holds 2 and lights the third, zone 2 lights the
// first, and 7 lights none.
TEST_F (Page1Fixture, LightsShowTheZoneState)
{
    show (0);
    EXPECT_EQ (lit(), (std::array<bool, 3> { false, false, true }));

    show (1);
    EXPECT_EQ (lit(), (std::array<bool, 3> { true, false, false }));

    show (0, { { 21, 7 } });
    EXPECT_EQ (lit(), (std::array<bool, 3> { false, false, false }));
}

//==============================================================================
struct Page1ChoiceCase
{
    const char* name;
    Page1Byte first, second;
    juce::Point<int> at;
    juce::String choice;
    std::vector<Difference> written;
    juce::String shownAfter;     // empty: the choice itself
};

class Page1Choice : public Page1Fixture,
                    public testing::WithParamInterface<Page1ChoiceCase> {};

TEST_P (Page1Choice, WritesTheRulesResult)
{
    const auto& c = GetParam();
    show (0, { c.first, c.second });

    choose (box (c.at), c.choice);
    EXPECT_EQ (changes(), c.written);
    // An empty shownAfter means the box should show the chosen text itself.
    EXPECT_EQ (box (c.at).getText(), c.shownAfter.isEmpty() ? c.choice : c.shownAfter);
}

TEST_P (Page1Choice, WritesNothingWhenDisabled)
{
    const auto& c = GetParam();
    show (0, { c.first, c.second });
    // Disabling the page disables its child controls, so a press must open no list.
    page.setEnabled (false);

    // A disabled box opens no list.
    auto& chosen = box (c.at);
    chosen.mouseDown (SyntheticMouse::at (chosen, { 10.0f, 10.0f }));
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_FALSE (chosen.isListShown());
    EXPECT_EQ (changes(), std::vector<Difference>());
}

// With low 20 and high 40, choosing low 50 stores 40 and shows key 40, while choosing high 10
// writes nothing and shows key 40 again. Program "NONE" stores 128 and "128" stores 127, channel
// "3" stores 2, transposition "0" stores 64, and an out-of-range stored byte such as 200 is still
// replaced by a valid choice.
INSTANTIATE_TEST_SUITE_P (Choices, Page1Choice, testing::Values (
    Page1ChoiceCase { "KeyLow",                    { 22, 20 }, { 23, 40 }, Page1At::keyLow,  keyName (30), { { 22, 20, 30 } }, {} },
    Page1ChoiceCase { "KeyLowAtHigh",              { 22, 20 }, { 23, 40 }, Page1At::keyLow,  keyName (40), { { 22, 20, 40 } }, {} },
    Page1ChoiceCase { "KeyLowAboveHighMovesToIt",  { 22, 20 }, { 23, 40 }, Page1At::keyLow,  keyName (50), { { 22, 20, 40 } }, keyName (40) },
    Page1ChoiceCase { "KeyHigh",                   { 22, 20 }, { 23, 40 }, Page1At::keyHigh, keyName (60), { { 23, 40, 60 } }, {} },
    Page1ChoiceCase { "KeyHighBelowLowIsUndone",   { 22, 20 }, { 23, 40 }, Page1At::keyHigh, keyName (10), {},                 keyName (40) },
    Page1ChoiceCase { "KeyLowFromOutOfRange",      { 22, 200 }, { 23, 40 }, Page1At::keyLow, keyName (5),  { { 22, 200, 5 } }, {} },
    Page1ChoiceCase { "ProgramNone",               {}, {}, Page1At::program,       "NONE", { { 18, 0, 128 } }, {} },
    Page1ChoiceCase { "ProgramLast",               {}, {}, Page1At::program,       "128",  { { 18, 0, 127 } }, {} },
    Page1ChoiceCase { "ProgramFirst",              { 18, 128 }, {}, Page1At::program, "1", { { 18, 128, 0 } }, {} },
    Page1ChoiceCase { "TranspositionZero",         { 34, 30 }, {}, Page1At::transposition, "0",   { { 34, 30, 64 } }, {} },
    Page1ChoiceCase { "TranspositionLowest",       {}, {}, Page1At::transposition, "-36", { { 34, 64, 28 } }, {} },
    Page1ChoiceCase { "TranspositionHighest",      {}, {}, Page1At::transposition, "36",  { { 34, 64, 100 } }, {} },
    Page1ChoiceCase { "Channel16",                 {}, {}, Page1At::channel,       "16",  { { 19, 0, 15 } }, {} },
    Page1ChoiceCase { "ChannelFromOutOfRange",     { 19, 40 }, {}, Page1At::channel, "3", { { 19, 40, 2 } }, {} },
    Page1ChoiceCase { "DestinationUsb",            {}, {}, Page1At::destination,   "USB", { { 20, 0, 2 } }, {} },
    Page1ChoiceCase { "BankMsb",                   {}, {}, Page1At::bankMsb,       "127", { { 16, 0, 127 } }, {} },
    Page1ChoiceCase { "BankLsb",                   {}, {}, Page1At::bankLsb,       "5",   { { 17, 0, 5 } }, {} }),
    [] (const auto& c) { return std::string (c.param.name); });

TEST_F (Page1Fixture, KeyBoxesChosenEmptyStoreNoNegativeIndex)
{
    show (0, { { 22, 20 }, { 23, 40 } });

    for (auto at : { Page1At::keyLow, Page1At::keyHigh })
    {
        // Index -1 clears the box as an empty choice; neither key byte may take a value derived
        // from it.
        box (at).chooseItemIndex (-1);
        // Settling twice, as show does, lets any posted follow-up run before the check.
        ASSERT_TRUE (settle());
        ASSERT_TRUE (settle());
    }

    EXPECT_EQ (changes(), std::vector<Difference>());
}

//==============================================================================
struct Page1TypedCase
{
    const char* name;
    Page1Byte first, second;
    juce::Point<int> at;
    const char* typed;
    std::vector<Difference> written;
};

class Page1Typed : public Page1Fixture,
                   public testing::WithParamInterface<Page1TypedCase> {};

TEST_P (Page1Typed, StoresTheLimitedValue)
{
    const auto& c = GetParam();
    show (0, { c.first, c.second });
    type (field (c.at), c.typed);
    EXPECT_EQ (changes(), c.written);
}

TEST_P (Page1Typed, StoresNothingWhenDisabled)
{
    const auto& c = GetParam();
    show (0, { c.first, c.second });
    page.setEnabled (false);

    auto& typedInto = field (c.at);
    type (typedInto, c.typed);
    // Leaving the field is another way typed text could be committed, so it is sent too and must
    // still write nothing.
    typedInto.mouseExit (SyntheticMouse::at (typedInto, { -1.0f, 5.0f }));
    EXPECT_EQ (changes(), std::vector<Difference>());
}

// Typed values are limited when stored: velocity max 130 becomes 127, velocity min 0 becomes 1,
// bends above 12 become 12. Min and max stay in order: min 110 with max 100 stores 100, and max 20
// with min 50 stores 50.
INSTANTIATE_TEST_SUITE_P (Typed, Page1Typed, testing::Values (
    Page1TypedCase { "VelocityMaxAbove127",      { 25, 100 }, {}, Page1At::velocityMax, "130", { { 25, 100, 127 } } },
    Page1TypedCase { "VelocityMax",              {}, {}, Page1At::velocityMax, "100", { { 25, 127, 100 } } },
    Page1TypedCase { "VelocityMinZero",          { 24, 5 }, {}, Page1At::velocityMin, "0", { { 24, 5, 1 } } },
    Page1TypedCase { "VelocityMinAboveMax",      { 25, 100 }, {}, Page1At::velocityMin, "110", { { 24, 1, 100 } } },
    Page1TypedCase { "VelocityMaxBelowMin",      { 24, 50 }, {}, Page1At::velocityMax, "20", { { 25, 127, 50 } } },
    Page1TypedCase { "BendUpAboveTwelve",        {}, {}, Page1At::bendUp,   "20", { { 27, 2, 12 } } },
    Page1TypedCase { "BendDownAboveTwelve",      {}, {}, Page1At::bendDown, "20", { { 29, 2, 12 } } },
    Page1TypedCase { "BendDown",                 {}, {}, Page1At::bendDown, "7",  { { 29, 2, 7 } } }),
    [] (const auto& c) { return std::string (c.param.name); });

//==============================================================================
TEST_F (Page1Fixture, PressingMuteStoresItAndLightsOnlyMute)
{
    show (0);
    // triggerClick runs the click handler directly; delivering afterwards lets any posted result
    // arrive before the checks.
    controlAt<juce::Button> (page, Page1At::lights[1])->triggerClick();
    ASSERT_TRUE (deliverPostedMessages());

    // Byte 21 goes from 2 to 1, and afterwards only the second light is lit.
    EXPECT_EQ (changes(), (std::vector<Difference> { { 21, 2, 1 } }));
    EXPECT_EQ (lit(), (std::array<bool, 3> { false, true, false }));
}

TEST_F (Page1Fixture, ShowingThePageShowsAStateWrittenElsewhere)
{
    show (0);
    // The page is hidden while byte 21 changes outside it, so becoming visible must reread the
    // byte rather than keep its old lights.
    page.setVisible (false);
    zone[21] = 1;     // Mute pressed on page 2

    page.setVisible (true);
    EXPECT_EQ (lit(), (std::array<bool, 3> { false, true, false }));
}

TEST_F (Page1Fixture, DisablingClosesAnOpenList)
{
    // The page sits in a host at the offset the mode panels use, so its list has an on-screen
    // parent to open in.
    TestHost host (1280, 370);
    host.addAndMakeVisible (page);
    page.setTopLeftPosition (160, 60);
    show (0);

    auto& program = box (Page1At::program);
    program.mouseDown (SyntheticMouse::at (program, { 10.0f, 10.0f }));
    ASSERT_TRUE (program.isListShown());

    // Disabling must close the open list without it choosing anything.
    page.setEnabled (false);
    EXPECT_FALSE (program.isListShown());
    EXPECT_EQ (changes(), std::vector<Difference>());
}

TEST_F (Page1Fixture, BindsOnlyBytes16To34OfItsZone)
{
    // The highest bound offset must fall inside the zone block and at or below 34.
    EXPECT_LT (page.highestBoundOffset(), ZoneBlock::size);
    EXPECT_LE (page.highestBoundOffset(), 34u);

    // Every byte outside 16 to 34 is changed: none of them may show.
    show (0);
    // A separate copy of the zone is bound so every bound pointer can be range-checked against one
    // buffer.
    std::vector<uint8_t> record (zone, zone + ZoneBlock::size);
    const auto original = record;

    page.setZoneData (record.data());
    ASSERT_TRUE (deliverPostedMessages());
    ASSERT_TRUE (deliverPostedMessages());

    // Each bound box and field must point between offsets 16 and 34 of the record; controls with a
    // null pointer are skipped.
    for (auto* c : page.getChildren())
    {
        if (auto* b = dynamic_cast<CustomComboBox*> (c); b != nullptr && b->getValuePtr() != nullptr)
        {
            EXPECT_GE (b->getValuePtr(), record.data() + 16);
            EXPECT_LE (b->getValuePtr(), record.data() + 34);
        }

        if (auto* f = dynamic_cast<NumTextEditor*> (c); f != nullptr && f->getValuePtr() != nullptr)
        {
            EXPECT_GE (f->getValuePtr(), record.data() + 16);
            EXPECT_LE (f->getValuePtr(), record.data() + 34);
        }
    }

    // Binding the record must leave all its bytes as they were.
    EXPECT_EQ (record, original);
}

TEST_F (Page1Fixture, UnboundPageWritesNothing)
{
    // A page never given setZoneData: choices, typing and a light press all run with no target,
    // and the controls keep null pointers.
    WritesToMemory<Page1Content> unbound;
    unbound.setSize (pageWidth, pageHeight);
    unbound.setVisible (true);

    choose (*controlAt<CustomComboBox> (unbound, Page1At::keyLow), keyName (3));
    choose (*controlAt<CustomComboBox> (unbound, Page1At::program), "NONE");
    type (*controlAt<NumTextEditor> (unbound, Page1At::bendUp), "5");
    controlAt<juce::Button> (unbound, Page1At::lights[0])->triggerClick();
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (controlAt<CustomComboBox> (unbound, Page1At::keyLow)->getValuePtr(), nullptr);
    EXPECT_EQ (controlAt<NumTextEditor> (unbound, Page1At::bendUp)->getValuePtr(), nullptr);
}
