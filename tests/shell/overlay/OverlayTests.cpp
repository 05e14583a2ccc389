/*
 * Checks the overlays that show message, wait and progress boxes over a window of the main
 * window's size. Most tests use OverlayHost on a plain component and record its close guard's
 * reports, to check placement, replacement, closing by OK, and work deferred until no box shows.
 * EditorOverlays uses the full editor to check hit testing over the title strip. The text layout
 * tests draw a ContentWindow alone and compare snapshots pixel by pixel.
 */
#include "ShellTesting.h"

#include "SyntheticMouse.h"
#include "shell/overlay/MyAlertWindow.h"
#include "shell/overlay/MyWindow.h"
#include "shell/overlay/OverlayHost.h"
#include "shell/overlay/ProcessComponent.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"


namespace
{
    // The overlays on a plain window of the main window's size, its close
    // guard's reports recorded.
    class Overlays : public testing::Test
    {
    protected:
        struct Window : juce::Component
        {
            // Made visible; hit tests and painting in JUCE skip hidden components.
            Window()    { setSize (1280, 680); setVisible (true); }
        };

        Window window;
        OverlayHost overlays { window, 150 };
        std::vector<bool> closeAllowedCalls;

        void SetUp() override
        {
            // Each report of the close guard is appended in order, so tests can check whole
            // sequences such as false then true.
            overlays.closeGuard.report = [this] (bool allowed) { closeAllowedCalls.push_back (allowed); };
        }

        void pressOk()
        {
            // Only a mouse down is sent, because the box closes at the press; this expects a
            // current overlay with content.
            auto& ok = overlays.current()->getContent()->getOkButton();
            ok.mouseDown (SyntheticMouse::at (ok, { 5.0f, 5.0f }));
        }
    };

    // The overlays of the whole editor: over its title strip too.
    class EditorOverlays : public ShellFixture
    {
    protected:
        void SetUp() override
        {
            ShellFixture::SetUp();
            start();
            // JUCE's getComponentAt finds nothing in a hidden component, so the editor is shown
            // before the hit tests.
            main->setVisible (true);
        }

        // The first MyWindow child of the editor, or nullptr while no overlay is shown.
        MyWindow* overlay() const   { return findChildOfType<MyWindow> (*main); }
    };
}

TEST_F (Overlays, MessageBoxSitsInTheMiddleOfAFullWindowOverlayOnTop)
{
    overlays.showMessage ("Info", "Load file completed.");

    auto* overlay = overlays.current();
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 1280, 680));
    EXPECT_EQ (window.getIndexOfChildComponent (overlay), window.getNumChildComponents() - 1);

    auto* box = overlay->getContent();
    ASSERT_NE (box, nullptr);
    // The box is centred in the window: (1280 − 482) / 2 = 399 and (680 − 216) / 2 = 232. The OK
    // button is centred in the box's width: (482 − 100) / 2 = 191.
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (399, 232, 482, 216));
    EXPECT_EQ (box->getOkButton().getBounds(), juce::Rectangle<int> (191, 156, 100, 30));
    EXPECT_EQ (box->getOkButton().getText(), "OK");
    EXPECT_EQ (box->getTitle(), "Info");
    EXPECT_FALSE (overlays.isClosed());
}

TEST_F (EditorOverlays, ClicksBesideTheBoxReachOnlyTheOverlay)
{
    main->showMessageWindow ("Info", "x");
    ASSERT_NE (overlay(), nullptr);

    // Points spread over the title strip, the corners and the bottom edge; each must hit the
    // overlay and no control under it.
    const juce::Point<int> points[] = { { 150, 30 }, { 27, 28 }, { 900, 20 }, { 640, 600 }, { 10, 670 } };

    for (const auto p : points)
        EXPECT_EQ (main->getComponentAt (p), overlay()) << p.toString();
}

TEST_F (Overlays, OkClosesAtThePressAndAllowsClosingAgain)
{
    overlays.showMessage ("Warning", "Device is busy, please restart it and try again.");
    // A SafePointer turns null once its component is deleted, which lets the test see when the
    // overlay is freed.
    juce::Component::SafePointer<MyWindow> shown (overlays.current());

    pressOk();

    EXPECT_TRUE (overlays.isClosed());
    EXPECT_EQ (closeAllowedCalls, std::vector<bool> { true });
    // The overlay is detached at once but deleted only later, so the test pumps messages until the
    // pointer clears.
    EXPECT_EQ (shown->getParentComponent(), nullptr);
    // Freed once the press has been handled.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return shown == nullptr; }));
}

TEST_F (Overlays, ANewMessageReplacesTheShownOneAndOneOkClosesAll)
{
    overlays.showMessage ("Info", "first");
    juce::Component::SafePointer<MyWindow> first (overlays.current());
    overlays.showMessage ("Info", "second");

    // Showing the second message deletes the first overlay at once, before any message is pumped.
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (overlays.current()->getContent()->getMessage(), "second");

    int shownOverlays = 0;
    // Counting the MyWindow children shows that exactly one overlay is left in the window.
    for (auto* child : window.getChildren())
        shownOverlays += dynamic_cast<MyWindow*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (shownOverlays, 1);

    pressOk();
    EXPECT_TRUE (overlays.isClosed());
}

// What waits for a message box runs once the user has closed it and every
// box that came after it, never while one shows.
TEST_F (Overlays, WorkAfterAMessageWaitsUntilNoBoxShows)
{
    int ran = 0;
    overlays.showMessage ("Warning", "first", [&ran] { ++ran; });
    overlays.showProgress ("Sending data now, please wait......");
    overlays.showMessage ("Info", "second");
    // Even with the posted messages delivered, the work stays back, because "second" still shows.
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (ran, 0);

    pressOk();
    ASSERT_TRUE (pumpMessagesUntil ([&ran] { return ran == 1; }));

    // A box shown before the work came up takes it over.
    overlays.showMessage ("Warning", "third", [&ran] { ++ran; });
    pressOk();
    overlays.showMessage ("Info", "fourth");
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (ran, 1);
    pressOk();
    ASSERT_TRUE (pumpMessagesUntil ([&ran] { return ran == 2; }));
    // This extra delivery shows the work ran once and is not run again.
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (ran, 2);
}

TEST_F (Overlays, WaitBoxHasNoWayOutAndIsOnlyDetachedWhenReplaced)
{
    overlays.showWait ("Changing mode now, please wait......");

    auto* box = overlays.getWaitBox();
    ASSERT_NE (box, nullptr);
    // Centred: (1280 − 400) / 2 = 440 and (680 − 160) / 2 = 260; having no child components, the
    // box has no button.
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (440, 260, 400, 160));
    EXPECT_EQ (box->getParentComponent(), overlays.current());
    EXPECT_TRUE (overlays.current()->isAlwaysOnTop());
    EXPECT_FALSE (overlays.isClosed());
    EXPECT_EQ (box->getNumChildComponents(), 0);

    overlays.showMessage ("Info", "after");
    // The host keeps the same wait box object; the message only takes it off the overlay.
    EXPECT_EQ (overlays.getWaitBox(), box);
    EXPECT_EQ (box->getParentComponent(), nullptr);
}

TEST_F (Overlays, LongTextsAreCutOnOneLine)
{
    const auto snapshot = [] (const juce::String& title, const juce::String& message)
    {
        // Drawn alone at its fixed size, with no overlay, so two snapshots differ only by their
        // text.
        ContentWindow box (title, message);
        box.setBounds (0, 0, ContentWindow::width, ContentWindow::height);
        return box.createComponentSnapshot (box.getLocalBounds(), false);
    };

    const auto empty = snapshot ({}, {});
    const auto full = snapshot (juce::String::repeatedString ("Title ", 30), juce::String::repeatedString ("message ", 40));

    // The rows above the title's line and between the message's line and the
    // button stay as without text: nothing wrapped.
    for (int y : { 10, 25, 128, 145 })
        for (int x = 0; x < ContentWindow::width; ++x)
            ASSERT_EQ (full.getPixelAt (x, y), empty.getPixelAt (x, y)) << x << "," << y;

    // The lines themselves carry text.
    int differing = 0;
    for (int x = 0; x < ContentWindow::width; ++x)
        differing += full.getPixelAt (x, 64) != empty.getPixelAt (x, 64) ? 1 : 0;
    // More than 100 differing pixels in row 64 show that the long text was drawn on its line and
    // not dropped.
    EXPECT_GT (differing, 100);
}

TEST_F (Overlays, AMessageWithALineBreakTakesTwoLines)
{
    const auto snapshot = [] (const juce::String& message)
    {
        ContentWindow box ("Info", message);
        box.setBounds (0, 0, ContentWindow::width, ContentWindow::height);
        return box.createComponentSnapshot (box.getLocalBounds(), false);
    };

    const auto textInRow = [] (const juce::Image& picture, const juce::Image& without, int y)
    {
        int differing = 0;
        for (int x = 0; x < ContentWindow::width; ++x)
            differing += picture.getPixelAt (x, y) != without.getPixelAt (x, y) ? 1 : 0;
        return differing;
    };

    const auto none = snapshot ({});
    const auto oneLine = snapshot ("The manual could not be opened.");
    const auto twoLines = snapshot ("The manual could not be opened.\n~/.local/share/qz61/manual.pdf");

    // The halves of the message area: the first line above the middle, the second below.
    const int upper = ContentWindow::height / 2 - 11, lower = ContentWindow::height / 2 + 11;
    EXPECT_GT (textInRow (twoLines, none, upper), 20);
    EXPECT_GT (textInRow (twoLines, none, lower), 20);
    EXPECT_GT (textInRow (oneLine, none, ContentWindow::height / 2), 20);
}

TEST_F (Overlays, ProgressBoxRefusesClosingInsideItsOverlay)
{
    auto& box = overlays.showProgress ("Sending data now, please wait......");

    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (370, 220, 500, 220));
    EXPECT_EQ (box.getParentComponent(), overlays.current());
    EXPECT_TRUE (overlays.current()->isAlwaysOnTop());
    // Showing a progress box reports at once that closing is refused.
    EXPECT_EQ (closeAllowedCalls, std::vector<bool> { false });
    EXPECT_EQ (box.getTitleLabel().getText(), "Sending data now, please wait......");

    // A newer box frees the older one.
    juce::Component::SafePointer<ProcessComponent> first (&box);
    // The new progress box takes the old one's place and deletes it at once.
    overlays.showProgress ("Receiving data now, please wait......");
    EXPECT_EQ (first, nullptr);
}
