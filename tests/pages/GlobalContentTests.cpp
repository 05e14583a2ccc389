/*
 * Tests the Global page's four setting boxes against the global block of a built-in settings
 * image. A GlobalPage helper binds a WritesToMemory page to the image and reaches each row's byte
 * through GlobalContent::byteOffsets. Parameterised suites check what each stored byte shows,
 * including out-of-range ones, and which byte each choice writes. Further tests cover rebinding to
 * another block or to none, the item lists and box positions, and how setEditable closes lists and
 * disables the boxes. Most checks end by comparing the whole image with sameImage, so a stray
 * write anywhere fails.
 */
#include <gtest/gtest.h>

#include "SyntheticMouse.h"
#include "TestHost.h"
#include "ZonePageTesting.h"
#include "pages/GlobalContent.h"
#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"
#include "support/SettingsImages.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
    using TestImages::builtInImage;
    using TestImages::sameImage;
    using Row = GlobalContent::Row;

    using ZonePageTesting::choose;

    struct GlobalPage
    {
        GlobalPage()
        {
            page.setGlobalData (&image->global);
            // Delivering posted messages lets the page fill its boxes from the block before a test
            // reads them.
            EXPECT_TRUE (deliverPostedMessages());
        }

        // Rows index byteOffsets, so the returned reference is the stored byte itself and writes
        // through it reach the image.
        uint8_t& byte (Row row)    { return image->global.bytes[GlobalContent::byteOffsets[(size_t) row]]; }

        std::unique_ptr<SettingsImage> image = builtInImage();
        WritesToMemory<GlobalContent> page;
    };
}

TEST (GlobalContent, BuiltInImageShowsItsGlobalSettings)
{
    GlobalPage p;
    // The built-in image's transposition byte is 64, which shows as 0.
    EXPECT_EQ (p.page.settingBox (GlobalContent::transposition).getText(), "0");
    EXPECT_EQ (p.page.settingBox (GlobalContent::velocityMap).getText(), "Linear");
    EXPECT_EQ (p.page.settingBox (GlobalContent::autoPowerOff).getText(), "4 hours");
    EXPECT_EQ (p.page.settingBox (GlobalContent::systemId).getText(), "0");
    EXPECT_TRUE (sameImage (*p.image, *builtInImage())) << "showing the page wrote a byte";
}

TEST (GlobalContent, BoxesOfferTheirItemsAsWritten)
{
    WritesToMemory<GlobalContent> page;
    // Collects the item texts of a row's box and checks that each item id is its index plus one,
    // so ids start at 1.
    auto texts = [&] (Row row)
    {
        juce::StringArray items;
        auto& box = page.settingBox (row);

        for (int i = 0; i < box.getNumItems(); ++i)
        {
            items.add (box.getItemText (i));
            EXPECT_EQ (box.getItemId (i), i + 1);
        }

        return items;
    };

    EXPECT_EQ (texts (GlobalContent::velocityMap),
               juce::StringArray ({ "Linear", "Light1", "Light2", "Light3", "Hard1", "Hard2", "Hard3" }));
    EXPECT_EQ (texts (GlobalContent::autoPowerOff),
               juce::StringArray ({ "None", "30 minutes", "1 hour", "2 hours", "4 hours", "8 hours" }));

    const auto transpositions = texts (GlobalContent::transposition);
    // Transposition offers -36 through 36, 73 items with 0 at index 36.
    ASSERT_EQ (transpositions.size(), 73);
    EXPECT_EQ (transpositions[0], "-36");
    EXPECT_EQ (transpositions[36], "0");
    EXPECT_EQ (transpositions[72], "36");

    const auto ids = texts (GlobalContent::systemId);
    // System IDs are the 128 values 0 to 127.
    ASSERT_EQ (ids.size(), 128);
    EXPECT_EQ (ids[0], "0");
    EXPECT_EQ (ids[127], "127");

    // Rows are 60 pixels apart: transposition, row 0, sits at y 26 and systemId, row 3, at 26 + 3
    // × 60 = 206.
    EXPECT_EQ (page.settingBox (GlobalContent::transposition).getBounds(), juce::Rectangle<int> (190, 26, 200, 30));
    EXPECT_EQ (page.settingBox (GlobalContent::systemId).getBounds(), juce::Rectangle<int> (190, 206, 200, 30));
}

//==============================================================================
struct GlobalShownCase
{
    const char* name;
    Row row;
    uint8_t stored;
    const char* shown;
};

class GlobalShown : public testing::TestWithParam<GlobalShownCase> {};

// Out-of-range bytes show nothing, and showing never writes.
TEST_P (GlobalShown, ShowsTheStoredByteAndLeavesIt)
{
    const auto& c = GetParam();
    auto image = builtInImage();
    // Only this row's byte differs from the built-in image.
    image->global.bytes[GlobalContent::byteOffsets[(size_t) c.row]] = c.stored;
    const auto before = std::make_unique<SettingsImage> (*image);

    WritesToMemory<GlobalContent> page;
    page.setGlobalData (&image->global);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (page.settingBox (c.row).getText(), c.shown);

    // Refreshing the page and switching editing off and back on must not write either.
    page.updateContent();
    page.setEditable (false);
    page.setEditable (true);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_TRUE (sameImage (*image, *before)) << "showing the page wrote a byte";
}

INSTANTIATE_TEST_SUITE_P (Cases, GlobalShown, testing::Values (
    GlobalShownCase { "NoTransposition",       GlobalContent::transposition,  64, "0" },
    GlobalShownCase { "LowestTransposition",   GlobalContent::transposition,  28, "-36" },
    GlobalShownCase { "HighestTransposition",  GlobalContent::transposition, 100, "36" },
    GlobalShownCase { "DownAnOctave",          GlobalContent::transposition,  52, "-12" },
    GlobalShownCase { "BelowTheTranspositions", GlobalContent::transposition, 27, "" },
    GlobalShownCase { "ZeroTransposition",     GlobalContent::transposition,   0, "" },
    GlobalShownCase { "AboveTheTranspositions", GlobalContent::transposition, 101, "" },
    GlobalShownCase { "Linear",                GlobalContent::velocityMap,     0, "Linear" },
    GlobalShownCase { "Hard3",                 GlobalContent::velocityMap,     6, "Hard3" },
    GlobalShownCase { "VelocityMap7",          GlobalContent::velocityMap,     7, "" },
    GlobalShownCase { "VelocityMap9",          GlobalContent::velocityMap,     9, "" },
    GlobalShownCase { "NoPowerOff",            GlobalContent::autoPowerOff,    0, "None" },
    GlobalShownCase { "EightHours",            GlobalContent::autoPowerOff,    5, "8 hours" },
    GlobalShownCase { "PowerOff6",             GlobalContent::autoPowerOff,    6, "" },
    GlobalShownCase { "LowestSystemId",        GlobalContent::systemId,        0, "0" },
    GlobalShownCase { "HighestSystemId",       GlobalContent::systemId,      127, "127" },
    GlobalShownCase { "SystemId128",           GlobalContent::systemId,      128, "" },
    GlobalShownCase { "SystemId255",           GlobalContent::systemId,      255, "" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
struct GlobalChoiceCase
{
    // Each case gives the byte before, the item text picked and the byte that choice must store.
    const char* name;
    Row row;
    uint8_t before;
    const char* choice;
    uint8_t stored;
};

class GlobalChoice : public testing::TestWithParam<GlobalChoiceCase> {};

// The choice writes its one byte; the rest of the image stays as it was.
TEST_P (GlobalChoice, StoresTheChoiceInItsByteOnly)
{
    const auto& c = GetParam();
    auto image = builtInImage();
    const auto offset = GlobalContent::byteOffsets[(size_t) c.row];
    image->global.bytes[offset] = c.before;

    WritesToMemory<GlobalContent> page;
    page.setGlobalData (&image->global);
    ASSERT_TRUE (deliverPostedMessages());

    auto expected = std::make_unique<SettingsImage> (*image);
    // The expected image differs from the starting one only at this row's byte.
    expected->global.bytes[offset] = c.stored;

    // Picks the item by its text, not its index.
    choose (page.settingBox (c.row), c.choice);
    EXPECT_EQ (image->global.bytes[offset], c.stored);
    EXPECT_TRUE (sameImage (*image, *expected)) << "a choice wrote another byte";
}

INSTANTIATE_TEST_SUITE_P (Cases, GlobalChoice, testing::Values (
    GlobalChoiceCase { "DownAnOctave",      GlobalContent::transposition, 64, "-12",        52 },
    GlobalChoiceCase { "LowestTransposition", GlobalContent::transposition, 64, "-36",      28 },
    GlobalChoiceCase { "HighestTransposition", GlobalContent::transposition, 64, "36",     100 },
    GlobalChoiceCase { "FromOutOfRange",    GlobalContent::transposition,  5, "0",          64 },
    GlobalChoiceCase { "Hard2",             GlobalContent::velocityMap,    0, "Hard2",       5 },
    GlobalChoiceCase { "LinearFromBad",     GlobalContent::velocityMap,    9, "Linear",      0 },
    GlobalChoiceCase { "NoPowerOff",        GlobalContent::autoPowerOff,   4, "None",        0 },
    GlobalChoiceCase { "HalfAnHour",        GlobalContent::autoPowerOff,   4, "30 minutes",  1 },
    GlobalChoiceCase { "HighestSystemId",   GlobalContent::systemId,       0, "127",       127 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST (GlobalContent, BoxesAreBoundToTheirBytesOfTheBlockShown)
{
    GlobalPage p;

    for (int r = 0; r < GlobalContent::rowCount; ++r)
        EXPECT_EQ (p.page.settingBox ((Row) r).getValuePtr(), &p.byte ((Row) r));

    // Rows in order transposition, velocityMap, autoPowerOff and systemId sit at bytes 17, 16, 20
    // and 18.
    EXPECT_EQ (GlobalContent::byteOffsets, (std::array<size_t, 4> { 17, 16, 20, 18 }));

    // Another image: the boxes follow it and the first one is left alone.
    auto other = builtInImage();
    other->global.bytes[16] = 3;
    // Rebinding moves every box to the other block.
    p.page.setGlobalData (&other->global);
    ASSERT_TRUE (deliverPostedMessages());
    // A byte 16 of 3 shows the fourth velocity item, Light3.
    EXPECT_EQ (p.page.settingBox (GlobalContent::velocityMap).getText(), "Light3");

    choose (p.page.settingBox (GlobalContent::autoPowerOff), "2 hours");
    // 2 hours is item 3, so the other image's byte 20 gets 3 while the first image still matches
    // the built-in one.
    EXPECT_EQ (other->global.bytes[20], 3);
    EXPECT_TRUE (sameImage (*p.image, *builtInImage()));
}

TEST (GlobalContent, AReadOnlyPageOpensNoListAndClosesAnOpenOne)
{
    TestHost host (1280, 680);
    GlobalPage p;
    host.addAndMakeVisible (p.page);
    p.page.setBounds (160, 60, 1120, 310);

    auto& box = p.page.settingBox (GlobalContent::velocityMap);
    // Opens the list by handing the box a press directly, without a window pointer.
    box.mouseDown (SyntheticMouse::at (box, { 20.0f, 10.0f }));
    ASSERT_TRUE (box.isListShown());

    // Turning editing off must close the open list as well as disable every box.
    p.page.setEditable (false);
    EXPECT_FALSE (p.page.isEditable());
    EXPECT_FALSE (box.isListShown()) << "a list left open on a read-only page would still take a row";

    for (int r = 0; r < GlobalContent::rowCount; ++r)
    {
        auto& each = p.page.settingBox ((Row) r);
        EXPECT_FALSE (each.isEnabled());
        // Even a press delivered straight to a disabled box must not open its list.
        each.mouseDown (SyntheticMouse::at (each, { 20.0f, 10.0f }));
        EXPECT_FALSE (each.isListShown());
    }

    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_TRUE (sameImage (*p.image, *builtInImage()));

    // Turning editing back on re-enables the boxes.
    p.page.setEditable (true);
    EXPECT_TRUE (box.isEnabled());
}

TEST (GlobalContent, WithoutAGlobalBlockNothingIsWritten)
{
    auto image = builtInImage();
    WritesToMemory<GlobalContent> page;
    // With no block bound, the refresh and the choice have no bytes to write.
    page.updateContent();
    choose (page.settingBox (GlobalContent::velocityMap), "Hard1");

    page.setGlobalData (&image->global);
    ASSERT_TRUE (deliverPostedMessages());
    // Binding nullptr after a block unbinds the boxes, leaving each value pointer null.
    page.setGlobalData (nullptr);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (page.settingBox (GlobalContent::velocityMap).getValuePtr(), nullptr);

    choose (page.settingBox (GlobalContent::velocityMap), "Hard1");
    // Neither choice touched the image, which was bound only in between.
    EXPECT_TRUE (sameImage (*image, *builtInImage()));
}
