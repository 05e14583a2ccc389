/*
 * Checks CustomComboBox against a bound byte, using parameter tables for binding, choosing and
 * list height, and single tests for the rest. It covers how the byte shows as a selection without
 * being written, and how a chosen row is stored in index mode, with an offset, or in id mode. It
 * also covers where and how large the list opens on the outermost host, how it scrolls, and how
 * clicks, keys and disabling open, close or ignore it. Change handling is posted, so each step is
 * followed by settle, and HostedBox puts a box on a TestHost so its list has somewhere to appear.
 */
#include <gtest/gtest.h>

#include "RecordingWriter.h"
#include "SyntheticMouse.h"
#include "TestHost.h"
#include "controls/CustomComboBox.h"
#include "controls/CustomComboBoxItemList.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <limits>

namespace
{
    // Runs the asynchronous change handler posted before.
    void settle()
    {
        // Fails the test if there were no posted messages to deliver.
        EXPECT_TRUE (deliverPostedMessages());
    }

    void click (CustomComboBox& box)
    {
        // Calls the handler directly at a point 10 pixels inside the box, with no real pointer
        // involved.
        box.mouseDown (SyntheticMouse::at (box, { 10.0f, 10.0f }));
    }

    void fillItems (CustomComboBox& box, int count)
    {
        // Cleared without notification so refilling does not start change handling. Row r gets id
        // r + 1, since ids start at 1.
        box.clear (juce::dontSendNotification);

        for (int i = 0; i < count; ++i)
            box.addItem ("Item " + juce::String (i + 1), i + 1);
    }

    struct HostedBox
    {
        // The host height sets how much room lies below the box, which the list height cases
        // depend on.
        HostedBox (int items, juce::Rectangle<int> bounds, int hostHeight = 680)
            : host (1280, hostHeight)
        {
            fillItems (box, items);
            box.setBounds (bounds);
            host.addAndMakeVisible (box);
        }

        // The host is declared first, so the box is destroyed before the host it sits on.
        TestHost host;
        WritesToMemory<CustomComboBox> box;
    };
}

// One binding case: the mode and offset set before binding, the byte bound and the row expected to
// be selected, where -1 means none.
struct BindingCase
{
    const char* name;
    bool indexMode;
    int offset;
    uint8_t byte;
    int expectedIndex;
};

class ComboBinding : public testing::TestWithParam<BindingCase> {};

// The cases trace how a bound byte becomes a row. In index mode, row = byte - offset: with offset
// 28, 40 gives 12, 28 gives 0 and 0 gives none. In id mode, the row is the one whose id equals the
// byte: 5 gives row 4, and 0 gives the "none" item with id 1000, expected at row 128. Bytes past
// the rows give none. Binding must leave the byte as it was and never count as a user choice.
TEST_P (ComboBinding, ShowsTheByteAndLeavesItAsItWas)
{
    const auto& c = GetParam();

    WritesToMemory<CustomComboBox> box;
    box.setIndexMode (c.indexMode);
    box.setValueOffset (c.offset);

    if (! c.indexMode)
        box.addItem ("none", 1000);

    uint8_t byte = c.byte;
    box.setValuePtr (&byte);
    settle();

    EXPECT_EQ (box.getSelectedItemIndex(), c.expectedIndex);
    EXPECT_EQ (byte, c.byte);
    EXPECT_FALSE (box.isUserChoice());
}

// The lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P (Cases, ComboBinding, testing::Values (
    BindingCase { "IndexPlain",             true,   0,  57,  57 },
    BindingCase { "IndexBelowOffsetShowsNone", true, 28,  0,  -1 },
    BindingCase { "IndexAtOffset",          true,  28,  28,   0 },
    BindingCase { "IndexAboveOffset",       true,  28,  40,  12 },
    BindingCase { "IndexBeyondLastItem",    true,   0, 200,  -1 },
    BindingCase { "IdZeroIsItem1000",       false,  0,   0, 128 },
    BindingCase { "IdPlain",                false,  0,   5,   4 },
    BindingCase { "IdWithoutItemShowsNone", false,  0, 200,  -1 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// One choice case: the row chosen and the byte it should store.
struct ChoiceCase
{
    const char* name;
    bool indexMode;
    int offset;
    int row;
    int expectedStored;
};

class ComboChoice : public testing::TestWithParam<ChoiceCase> {};

// This is the reverse of the binding cases. Index mode stores row + offset, so row 12 with offset
// 28 stores 40, and id mode stores the row's id, so row 4 stores 5.
TEST_P (ComboChoice, StoresTheChosenItemsValue)
{
    const auto& c = GetParam();

    WritesToMemory<CustomComboBox> box;
    box.setIndexMode (c.indexMode);
    box.setValueOffset (c.offset);

    // 200 is a byte no case stores, and the assert shows that binding alone did not write it.
    uint8_t byte = 200;
    box.setValuePtr (&byte);
    settle();
    ASSERT_EQ (byte, 200);

    box.rowChosen (c.row);
    settle();
    EXPECT_TRUE (box.isUserChoice());
    EXPECT_EQ (byte, c.expectedStored);

    // A new binding shows the next byte without writing it.
    uint8_t next = 250;
    // Rebinding resets the user-choice flag and leaves the byte written before untouched.
    box.setValuePtr (&next);
    settle();
    EXPECT_FALSE (box.isUserChoice());
    EXPECT_EQ (next, 250);
    EXPECT_EQ (byte, c.expectedStored);
}

INSTANTIATE_TEST_SUITE_P (Cases, ComboChoice, testing::Values (
    ChoiceCase { "IndexPlain",  true,   0,  57,  57 },
    ChoiceCase { "IndexOffset", true,  28,  12,  40 },
    ChoiceCase { "IdPlain",     false,  0,   4,   5 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Row 128 is the "none" item with id 1000, which is stored as 0; this is the reverse of the
// IdZeroIsItem1000 binding case.
TEST (CustomComboBox, ChoosingTheZeroItemInIdModeStoresZero)
{
    WritesToMemory<CustomComboBox> box;
    box.setIndexMode (false);
    box.addItem ("none", 1000);

    uint8_t byte = 7;
    box.setValuePtr (&byte);
    settle();

    box.rowChosen (128);
    settle();
    EXPECT_EQ (byte, 0);
}

// With no byte bound the call must simply return. Once bound, -1 leaves the byte alone, and 0x1ff
// ends up as 0xff.
TEST (CustomComboBox, WriteValueNeedsABoundByteAndAValueOfAtLeastZero)
{
    WritesToMemory<CustomComboBox> box;
    box.writeValue (5);   // unbound: nothing to write, nothing breaks

    uint8_t byte = 9;
    box.setValuePtr (&byte);
    settle();

    box.writeValue (-1);
    EXPECT_EQ (byte, 9);

    box.writeValue (0x1ff);
    EXPECT_EQ (byte, 0xff);
}

// Binding null clears the selection, and a later choice must not reach the byte that was bound
// before.
TEST (CustomComboBox, BindingNullUnbindsAndWritesNothing)
{
    WritesToMemory<CustomComboBox> box;
    uint8_t byte = 3;
    box.setValuePtr (&byte);
    settle();

    box.setValuePtr (nullptr);
    settle();

    EXPECT_EQ (box.getValuePtr(), nullptr);
    EXPECT_EQ (box.getSelectedItemIndex(), -1);

    box.rowChosen (20);
    settle();
    EXPECT_EQ (byte, 3);
}

// With no mode set, byte 10 shows as row 10. Each key must go unconsumed, returning false, and
// neither the wheel nor Return may open the list or move the selection.
TEST (CustomComboBox, WheelAndKeysNeverChangeTheSelection)
{
    WritesToMemory<CustomComboBox> box;
    uint8_t byte = 10;
    box.setValuePtr (&byte);
    settle();

    box.mouseWheelMove (SyntheticMouse::at (box, {}), SyntheticMouse::wheel (1.0f));

    for (auto key : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::returnKey })
        EXPECT_FALSE (box.keyPressed (juce::KeyPress (key)));

    settle();
    EXPECT_EQ (box.getSelectedItemIndex(), 10);
    EXPECT_FALSE (box.isListShown());
}

struct ListHeightCase
{
    const char* name;
    int items;
    int boxY;
    int expectedHeight;
};

class ComboListHeight : public testing::TestWithParam<ListHeightCase> {};

// The list is expected as a child of the host, always on top so it covers sibling controls. It
// shares the box's x and width, and its top is 4 pixels above the box's bottom edge: 100 + 26 - 4
// = 122. The expected heights are 5 rows of 22 plus 1, a cap of 221, 31 with the box 60 above the
// host's bottom, and 0 with only 20.
TEST_P (ComboListHeight, FollowsTheHeightRule)
{
    const auto& c = GetParam();
    HostedBox hosted (c.items, { 100, c.boxY, 180, 26 });

    click (hosted.box);

    auto* list = hosted.box.getItemList();
    ASSERT_NE (list, nullptr);
    EXPECT_TRUE (hosted.box.isListShown());
    EXPECT_EQ (list->getParentComponent(), &hosted.host);
    EXPECT_TRUE (list->isAlwaysOnTop());
    EXPECT_EQ (list->getBounds(), juce::Rectangle<int> (100, c.boxY + 26 - 4, 180, c.expectedHeight));
}

INSTANTIATE_TEST_SUITE_P (Cases, ComboListHeight, testing::Values (
    ListHeightCase { "FiveItems",          5, 100, 5 * 22 + 1 },
    ListHeightCase { "CappedAt220",      128, 100, 221 },
    ListHeightCase { "NearTheBottom",     20, 680 - 60, 60 - 30 + 1 },
    ListHeightCase { "NoRoomAtAll",       20, 680 - 20, 0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// In id mode, byte 50 selects id 50, which is row 49. Opening the list should scroll that row to
// the top, at 49 * 22 = 1078, with one scroll step equal to one 22-pixel row.
TEST (CustomComboBox, ListScrollsTheSelectionToTheTop)
{
    HostedBox hosted (128, { 100, 100, 180, 26 });
    uint8_t byte = 50;
    hosted.box.setIndexMode (false);
    hosted.box.setValuePtr (&byte);
    settle();
    ASSERT_EQ (hosted.box.getSelectedItemIndex(), 49);

    click (hosted.box);

    auto* list = hosted.box.getItemList();
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getSelectedRow(), 49);
    EXPECT_EQ (list->getListBox().getViewport()->getViewPositionY(), 49 * 22);
    EXPECT_EQ (list->getListBox().getViewport()->getVerticalScrollBar().getSingleStepSize(), 22.0);
}

// Byte 127 selects the last of the 128 rows. Scrolling it to the top would pass the content end at
// 128 * 22 = 2816, so the view stops one visible height short of that.
TEST (CustomComboBox, ListScrollsNoFurtherThanItsEnd)
{
    HostedBox hosted (128, { 100, 100, 180, 26 });
    uint8_t byte = 127;
    hosted.box.setValuePtr (&byte);
    settle();

    click (hosted.box);

    auto* viewport = hosted.box.getItemList()->getListBox().getViewport();
    EXPECT_EQ (viewport->getViewPositionY(), 128 * 22 - viewport->getMaximumVisibleHeight());
}

// Without rows, the scroll fraction comes out as NaN or minus infinity, and both must land at the
// top. An empty box must still open its list.
TEST (CustomComboBox, AnEmptyListScrollsToTheTop)
{
    CustomComboBox::ItemList list;
    list.setBounds (0, 0, 100, 100);
    list.scrollToFraction (std::numeric_limits<double>::quiet_NaN());   // 0 / 0
    EXPECT_EQ (list.getListBox().getViewport()->getViewPositionY(), 0);
    list.scrollToFraction (-std::numeric_limits<double>::infinity());    // -1 / 0
    EXPECT_EQ (list.getListBox().getViewport()->getViewPositionY(), 0);

    HostedBox hosted (0, { 100, 100, 180, 26 });
    click (hosted.box);
    EXPECT_TRUE (hosted.box.isListShown());
    EXPECT_EQ (hosted.box.getItemList()->getListBox().getViewport()->getViewPositionY(), 0);
}

// The second click hides the list but keeps the same object on the host. The third click shows it
// again without adding another child.
TEST (CustomComboBox, TwoClicksOpenThenHideTheList)
{
    HostedBox hosted (5, { 100, 100, 180, 26 });

    click (hosted.box);
    auto* first = hosted.box.getItemList();
    EXPECT_TRUE (hosted.box.isListShown());

    click (hosted.box);
    EXPECT_FALSE (hosted.box.isListShown());
    EXPECT_EQ (hosted.box.getItemList(), first);   // a hidden list stays on its host
    EXPECT_EQ (first->getParentComponent(), &hosted.host);

    click (hosted.box);
    EXPECT_TRUE (hosted.box.isListShown());
    EXPECT_EQ (hosted.host.getNumChildComponents(), 2);   // the box and one list
}

// clickFlag points at an outside flag; an enabled click clears it and opens the list, while a
// disabled click does neither.
TEST (CustomComboBox, ClicksClearTheClickFlagOnlyWhenEnabled)
{
    HostedBox hosted (5, { 100, 100, 180, 26 });
    std::atomic<bool> flag { true };
    hosted.box.clickFlag = &flag;

    hosted.box.setEnabled (false);
    click (hosted.box);
    EXPECT_TRUE (flag.load());
    EXPECT_FALSE (hosted.box.isListShown());

    hosted.box.setEnabled (true);
    click (hosted.box);
    EXPECT_FALSE (flag.load());
    EXPECT_TRUE (hosted.box.isListShown());
}

// Disabling the host reaches the box and hides its list. A row clicked on that hidden list must
// not write the byte or move the selection off row 1.
TEST (CustomComboBox, AListLeftOpenWhenTheBoxIsDisabledChoosesNothing)
{
    HostedBox hosted (5, { 100, 100, 180, 26 });
    uint8_t byte = 1;
    hosted.box.setValuePtr (&byte);
    click (hosted.box);
    ASSERT_TRUE (hosted.box.isListShown());

    hosted.host.setEnabled (false);
    EXPECT_FALSE (hosted.box.isListShown());

    hosted.box.getItemList()->rowClicked (3);
    settle();
    EXPECT_EQ (byte, 1);
    EXPECT_EQ (hosted.box.getSelectedItemIndex(), 1);
}

// The parent is not an ItemListHost, so the list is made but given no parent and not shown.
TEST (CustomComboBox, WithoutAHostAClickShowsNothing)
{
    juce::Component plainParent;
    plainParent.setSize (400, 400);
    WritesToMemory<CustomComboBox> box;
    box.setBounds (10, 10, 180, 26);
    plainParent.addAndMakeVisible (box);

    click (box);
    EXPECT_FALSE (box.isListShown());
    ASSERT_NE (box.getItemList(), nullptr);
    EXPECT_EQ (box.getItemList()->getParentComponent(), nullptr);
}

// With hosts nested, the list goes to the outer one, at the box's position converted into its
// coordinates. That is x 440 + 100 = 540 and y 270 + 59 + 30 - 4 = 355.
TEST (CustomComboBox, TheOutermostHostCarriesTheList)
{
    TestHost outer (1280, 680);
    TestHost dialog (400, 170);
    dialog.setTopLeftPosition (440, 270);
    outer.addAndMakeVisible (dialog);

    WritesToMemory<CustomComboBox> box;
    box.setBounds (100, 59, 260, 30);
    dialog.addAndMakeVisible (box);

    click (box);
    ASSERT_TRUE (box.isListShown());
    EXPECT_EQ (box.getItemList()->getParentComponent(), &outer);
    EXPECT_EQ (box.getItemList()->getPosition(), juce::Point<int> (540, 270 + 59 + 30 - 4));
}

TEST (CustomComboBox, ChoosingARowWritesTheByteAndHidesTheList)
{
    HostedBox hosted (5, { 100, 100, 180, 26 });
    uint8_t byte = 0;
    hosted.box.setValuePtr (&byte);
    settle();

    click (hosted.box);
    auto* list = hosted.box.getItemList();
    ASSERT_NE (list, nullptr);

    // As the list box reports a click on row 3 to its model.
    auto& model = const_cast<CustomComboBox::ItemList::SourceItemListboxContents&> (list->getContents());
    model.listBoxItemClicked (3, SyntheticMouse::at (*list, {}));
    settle();

    // With no mode set, row 3 stores 3, as in index mode with no offset.
    EXPECT_EQ (byte, 3);
    EXPECT_EQ (hosted.box.getSelectedItemIndex(), 3);
    EXPECT_FALSE (hosted.box.isListShown());

    list->rowClicked (-1);   // a click beside the rows chooses nothing
    settle();
    EXPECT_EQ (byte, 3);
}

// Paints two rows of a model with row 1 chosen onto a transparent image, with the second row moved
// down 22 pixels by setOrigin. It then checks an outline pixel, a plain row and the chosen row
// against fixed colours.
TEST (CustomComboBox, RowsShowTheChoiceInTheSelectionColours)
{
    CustomComboBox::ItemList::SourceItemListboxContents model;
    model.items = { "One", "Two" };
    model.selectedRow = 1;

    juce::Image image (juce::Image::ARGB, 100, 44, true);
    {
        juce::Graphics g (image);
        model.paintListBoxItem (0, g, 100, 22, false);
        g.setOrigin (0, 22);
        model.paintListBoxItem (1, g, 100, 22, false);
    }

    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (160, 162, 163));       // outline
    EXPECT_EQ (image.getPixelAt (90, 11), juce::Colour (66, 69, 71));        // other row
    EXPECT_EQ (image.getPixelAt (90, 33), juce::Colour (33, 34, 35));        // current choice
}

// Binding must not write. A choice of index 7 must make one write, of the single byte 7 at the
// bound address, under the settings name and with step ends, and the byte itself also becomes 7.
TEST (CustomComboBox, AChoiceWritesThroughItsWriterUnderItsSettingsName)
{
    WritesToMemory<CustomComboBox> box;
    RecordingWriter writer;
    uint8_t byte = 2;
    box.setWriter (&writer, "MIDI Channel");
    box.setValuePtr (&byte);
    settle();
    EXPECT_TRUE (writer.writes.empty()) << "binding wrote";

    box.chooseItemIndex (7);
    settle();

    ASSERT_EQ (writer.writes.size(), 1u);
    EXPECT_EQ (writer.writes[0].at, &byte);
    EXPECT_EQ (writer.writes[0].bytes, std::vector<uint8_t> { 7 });
    EXPECT_EQ (writer.writes[0].what, "MIDI Channel");
    EXPECT_EQ (writer.writes[0].step, ImageWriter::Step::ends);
    EXPECT_EQ (byte, 7);

    // Another binding keeps the writer and the name.
    uint8_t other = 1;
    box.setValuePtr (&other);
    settle();
    EXPECT_EQ (box.getWriter().writer, &writer);
    EXPECT_EQ (box.getWriter().what, "MIDI Channel");
    EXPECT_EQ (writer.writes.size(), 1u);
}

// Escape lets the user out of an open list, from the box or from the list,
// and chooses nothing; on a closed list it is left to the box's owner.
TEST (CustomComboBox, EscapeClosesAnOpenListAndChoosesNothing)
{
    HostedBox hosted (5, { 100, 100, 180, 26 });
    uint8_t byte = 2;
    hosted.box.setValuePtr (&byte);
    settle();

    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    // The list is closed here, so the box does not consume Escape.
    EXPECT_FALSE (hosted.box.keyPressed (escape));

    click (hosted.box);
    ASSERT_TRUE (hosted.box.isListShown());
    EXPECT_TRUE (hosted.box.keyPressed (escape));
    EXPECT_FALSE (hosted.box.isListShown());

    click (hosted.box);
    auto* list = hosted.box.getItemList();
    ASSERT_TRUE (hosted.box.isListShown());
    EXPECT_TRUE (list->keyPressed (escape));
    EXPECT_FALSE (hosted.box.isListShown());

    // Other keys pressed on the list choose nothing either. Each opening
    // makes the list anew.
    click (hosted.box);
    for (auto key : { juce::KeyPress::downKey, juce::KeyPress::returnKey })
        EXPECT_FALSE (hosted.box.getItemList()->keyPressed (juce::KeyPress (key)));

    // After Escape and the other keys, neither the byte nor the selection has changed and nothing
    // counts as a user choice.
    settle();
    EXPECT_EQ (byte, 2);
    EXPECT_EQ (hosted.box.getSelectedItemIndex(), 2);
    EXPECT_FALSE (hosted.box.isUserChoice());
}
