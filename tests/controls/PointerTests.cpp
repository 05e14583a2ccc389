/*
 * Drives real controls through a desktop window with RealPointer, which sends pointer events
 * through the window's peer so that the framework tracks which component the button went down on
 * and moves keyboard focus as a real pointer does. Each test builds its controls on the shared
 * Window, acts with moveTo, press, dragTo and release, and checks callbacks, written bytes, focus
 * or pixels. Results that arrive through the message loop are awaited with pumpMessagesUntil or a
 * fixed pumpMessages count, and are not read right after the event.
 */
#include <gtest/gtest.h>

#include "RealPointer.h"
#include "TestHost.h"
#include "controls/CustomComboBox.h"
#include "controls/CustomComboBoxItemList.h"
#include "controls/CustomImageButton.h"
#include "controls/CustomPitchButton.h"
#include "controls/CustomSwitchButton.h"
#include "controls/CustomSysButton.h"
#include "controls/NumTextEditor.h"
#include "controls/TSlider.h"
#include "controls/VSlider.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"

#include <vector>

// These run in a real window: what they test depends on the framework's own
// pointer state (which component the button is down on) or on keyboard focus.
namespace
{
    using Reports = std::vector<std::pair<int, int>>;

    // showAsWindow makes the window opaque, so paint fills every pixel with one colour rather than
    // leaving parts of it undrawn.
    struct Window : TestHost
    {
        Window() : TestHost (600, 400) {}
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    };

    struct WindowTest : testing::Test
    {
        // showAsWindow waits until the peer exists, has the focus and has handled its queued
        // events, so RealPointer::send, which asserts a peer, can be used from the first line of a
        // test.
        void SetUp() override    { showAsWindow (window); }
        // Releasing first clears the global currentModifiers and the framework's button-down
        // state, so a test that ends with the button held does not leave it down for the next one.
        void TearDown() override { pointer.release(); window.removeFromDesktop(); }

        // Moving before pressing lets the control see the pointer enter before the press, as a
        // real pointer would; the release happens at the last point sent.
        void click (juce::Component& c, juce::Point<int> at)
        {
            pointer.moveTo (c, at);
            pointer.press (c, at);
            pointer.release();
        }

        Window window;
        // Declared after window, so it is built after the window it keeps a reference to; with no
        // touch index it acts as the mouse.
        RealPointer pointer { window };
    };

    // The snapshot leaves out children and starts from a clear image, so the highest alpha found
    // comes from what the component itself draws; for a button showing only text, that is the
    // text's opacity.
    int maxAlpha (juce::Component& c)
    {
        auto image = c.createComponentSnapshot (c.getLocalBounds(), false);
        int best = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());

        return best;
    }
}

// The click opens the list and puts the focus on the box or one of its children; giving the focus
// to another editor must close the list, which happens through the message loop, hence the wait.
TEST_F (WindowTest, ComboListClosesWhenTheFocusGoesElsewhere)
{
    WritesToMemory<CustomComboBox> box;
    juce::TextEditor other;
    box.setBounds (20, 20, 180, 26);
    other.setBounds (300, 20, 100, 24);
    window.addAndMakeVisible (box);
    window.addAndMakeVisible (other);

    click (box, { 50, 13 });
    ASSERT_TRUE (box.isListShown());
    EXPECT_TRUE (box.hasKeyboardFocus (true));

    other.grabKeyboardFocus();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! box.isListShown(); }));
}

TEST_F (WindowTest, ComboRowClickedWithThePointerIsChosen)
{
    WritesToMemory<CustomComboBox> box;
    box.setBounds (20, 20, 180, 26);
    window.addAndMakeVisible (box);

    // The box writes the chosen row number into this byte, which starts at 0 so that a choice of
    // row 3 shows as a change.
    uint8_t byte = 0;
    box.setValuePtr (&byte);
    pumpMessages (30);

    click (box, { 50, 13 });
    auto* list = box.getItemList();
    ASSERT_TRUE (box.isListShown());

    // The fourth row, as the list shows it.
    click (*list, { 40, 3 * 22 + 11 });

    // With rows 22 pixels high, y = 3 * 22 + 11 = 77 is the middle of the row with index 3, so
    // choosing it must write 3; the list then closes.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return byte == 3; }));
    EXPECT_FALSE (box.isListShown());
}

TEST_F (WindowTest, ImageButtonTextIsDimWhileHoveredAndFullWhenPressed)
{
    CustomImageButton button (0);
    button.setBounds (20, 20, 120, 30);
    button.setText ("WWWWWW");
    button.setFontHeight (20.0f);
    window.addAndMakeVisible (button);

    // Moving alone makes the button hovered without pressing it, so the first measure is the
    // hovered text.
    pointer.moveTo (button, { 60, 15 });
    ASSERT_TRUE (button.isHovered());
    const int hovered = maxAlpha (button);

    pointer.press (button, { 60, 15 });
    pointer.release();
    ASSERT_TRUE (button.hasKeyboardFocus (false));
    const int pressed = maxAlpha (button);

    // 178 is about 70% of 255; pressing, which also gives the button the focus, brings the text to
    // full opacity.
    EXPECT_NEAR (hovered, 178, 3);
    EXPECT_EQ (pressed, 255);
}

TEST_F (WindowTest, ImageButtonReleasedOffTheButtonStillReportsUpAndNeverClicks)
{
    CustomImageButton button (0);
    button.setBounds (20, 20, 120, 30);
    window.addAndMakeVisible (button);

    std::vector<std::string> reports;
    button.onDown = [&] { reports.push_back ("down"); };
    button.onUp = [&] { reports.push_back ("up"); };
    button.onClick = [&] { reports.push_back ("click"); };

    // The drag ends at window point (400, 300), far outside the button's bounds (20, 20, 120, 30),
    // and the release happens there; the pumped messages let any click queued by the release
    // arrive before the reports are checked.
    pointer.moveTo (button, { 60, 15 });
    pointer.press (button, { 60, 15 });
    pointer.dragTo (window, { 400, 300 });
    pointer.release();
    pumpMessages (20);

    EXPECT_EQ (reports, (std::vector<std::string> { "down", "up" }));
}

TEST_F (WindowTest, FaderDraggedToTheTopReports127)
{
    VSlider fader (2);
    fader.setBounds (40, 40, 20, 68);
    window.addAndMakeVisible (fader);
    fader.setInteractive (true);

    Reports reports;
    fader.onValue = [&] (int id, int value) { reports.emplace_back (id, value); };

    // Pressing at y 60 of the 68-pixel-high fader and dragging past its top to y -20 must be held
    // at the top: the last report is 127 and the value 100.
    pointer.moveTo (fader, { 10, 60 });
    pointer.press (fader, { 10, 60 });
    pointer.dragTo (fader, { 10, 30 });
    pointer.dragTo (fader, { 10, -20 });
    pointer.release();

    ASSERT_FALSE (reports.empty());
    EXPECT_EQ (reports.back(), std::make_pair (2, 127));
    EXPECT_DOUBLE_EQ (fader.getValue(), 100.0);

    // Locked, the press reports the value and the drag moves nothing.
    fader.setInteractive (false);
    reports.clear();
    pointer.press (fader, { 10, 60 });
    pointer.dragTo (fader, { 10, 66 });
    pointer.release();
    pumpMessages (20);

    EXPECT_EQ (reports, (Reports { { 2, 127 } }));
    EXPECT_DOUBLE_EQ (fader.getValue(), 100.0);
}

TEST_F (WindowTest, KnobReportsWhileTurnedAndOnlyTheValueWhenLocked)
{
    TSlider knob (6);
    knob.setBounds (40, 40, 55, 58);
    window.addAndMakeVisible (knob);
    knob.setInteractive (true);

    Reports reports;
    knob.setOnValue ([&] (int id, int value) { reports.emplace_back (id, value); });

    // The drag goes from the top middle of the 55 by 58 knob to its right edge, which must turn it
    // past the middle of the 0 to 127 report range.
    pointer.moveTo (knob, { 27, 5 });
    pointer.press (knob, { 27, 5 });
    pointer.dragTo (knob, { 52, 29 });
    pointer.release();

    ASSERT_FALSE (reports.empty());
    EXPECT_EQ (reports.back().first, 6);
    EXPECT_GT (reports.back().second, 63);
    const double turned = knob.getValue();

    knob.setInteractive (false);
    reports.clear();
    pointer.press (knob, { 52, 29 });
    pointer.dragTo (knob, { 3, 29 });
    pointer.release();
    pumpMessages (20);

    ASSERT_EQ (reports.size(), 1u);
    // The locked press reports the value scaled from 0 to 100 onto 0 to 127 and truncated: for
    // example a value of 75 gives 75 / 100 * 127 = 95.25, reported as 95.
    EXPECT_EQ (reports[0].second, (int) (turned / 100.0 * 127.0));
    EXPECT_DOUBLE_EQ (knob.getValue(), turned);
}

TEST_F (WindowTest, SwitchShowsItsPushedImageWhileHeld)
{
    CustomSwitchButton button (8);
    button.setBounds (40, 40, 32, 20);
    window.addAndMakeVisible (button);

    std::vector<std::pair<int, bool>> reports;
    int clicks = 0;
    button.onSwitch = [&] (int n, bool down) { reports.emplace_back (n, down); };
    button.onClick = [&] { ++clicks; };

    // The first snapshot is taken before the pointer comes near the button and the second while it
    // is held, so the two pixels compare the idle image with the pushed one.
    const auto up = button.createComponentSnapshot (button.getLocalBounds());
    pointer.moveTo (button, { 16, 10 });
    pointer.press (button, { 16, 10 });
    const auto held = button.createComponentSnapshot (button.getLocalBounds());
    pointer.release();
    pumpMessages (20);

    EXPECT_NE (up.getPixelAt (16, 10), held.getPixelAt (16, 10));
    // The switch reports its number with true on press and false on release, and never fires
    // onClick.
    EXPECT_EQ (reports, (std::vector<std::pair<int, bool>> { { 8, true }, { 8, false } }));
    EXPECT_EQ (clicks, 0);
}

TEST_F (WindowTest, SysButtonIsHalfTransparentWhileHeldAndClicks)
{
    CustomSysButton button (true);
    button.setBounds (20, 21, 14, 14);
    window.addAndMakeVisible (button);

    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    pointer.moveTo (button, { 7, 7 });
    pointer.press (button, { 7, 7 });
    // The button turns half transparent on press and goes back to opaque on release, before the
    // click arrives through the message loop.
    EXPECT_NEAR (button.getAlpha(), 0.5f, 0.01f);
    pointer.release();

    EXPECT_NEAR (button.getAlpha(), 1.0f, 0.01f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return clicks == 1; }));
}

TEST_F (WindowTest, PitchKnobFollowsThePointerAndSpringsBack)
{
    CustomPitchButton knob;
    knob.homePosition = { 100, 100 };
    knob.setTopLeftPosition (knob.homePosition);
    window.addAndMakeVisible (knob);

    std::vector<std::pair<juce::Point<int>, bool>> moves;
    knob.onMove = [&] (juce::Point<int> p, bool released) { moves.emplace_back (p, released); };

    // The press at (9, 9) inside the knob is kept as the offset, so dragging to window x 129 puts
    // its left edge at 120. Window x 309 would put it at 300, but it stops at 140, 40 from home.
    pointer.moveTo (knob, { 9, 9 });
    pointer.press (knob, { 9, 9 });
    pointer.dragTo (window, { 129, 109 });   // centre 20 right of home
    EXPECT_EQ (knob.getPosition(), juce::Point<int> (120, 100));
    pointer.dragTo (window, { 309, 109 });   // far right: held on the circle
    EXPECT_EQ (knob.getPosition(), juce::Point<int> (140, 100));
    pointer.release();

    // On release the knob goes back to its home position, and the last onMove reports home with
    // released true.
    EXPECT_EQ (knob.getPosition(), knob.homePosition);
    ASSERT_FALSE (moves.empty());
    EXPECT_EQ (moves.back(), std::make_pair (knob.homePosition, true));
}

// The typed 50 is above maxValue 12; Return takes the focus away from the field, and losing it
// commits the value held to 12, both to the byte and to the text.
TEST_F (WindowTest, ReturnCommitsTheFieldThroughTheFocusLoss)
{
    WritesToMemory<NumTextEditor> field;
    field.setBounds (20, 20, 80, 24);
    field.maxValue = 12;
    window.addAndMakeVisible (field);

    uint8_t byte = 3;
    field.setValuePtr (&byte);

    click (field, { 40, 12 });
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    field.setText ("50");
    field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_TRUE (pumpMessagesUntil ([&] { return byte == 12; }));
    EXPECT_FALSE (field.hasKeyboardFocus (false));
    EXPECT_EQ (field.getText(), "12");
}

// The byte starts at 200 so that any write made as the pointer enters and leaves the field on the
// disabled page would show.
TEST_F (WindowTest, FieldOnADisabledPageWritesNothingWhenThePointerLeaves)
{
    juce::Component page;
    page.setBounds (0, 0, 300, 200);
    window.addAndMakeVisible (page);

    WritesToMemory<NumTextEditor> field;
    field.setBounds (20, 20, 80, 24);
    page.addAndMakeVisible (field);

    uint8_t byte = 200;
    field.setValuePtr (&byte);
    page.setEnabled (false);

    pointer.moveTo (field, { 40, 12 });
    pointer.moveTo (window, { 400, 300 });
    pumpMessages (20);

    EXPECT_EQ (byte, 200);
}
