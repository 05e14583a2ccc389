#pragma once

#include "KeyboardShell.h"

#include "RealPointer.h"
#include "controls/CustomComboBoxItemList.h"
#include "shell/app/QZ61AApplication.h"
#include "support/TestPictures.h"
#include "support/X11Windows.h"

// The editor's main window on a real display, driven through the framework's
// own pointer, against the simulated keyboard. With QZ61_SHELL_SHOTS naming a
// folder, tests can also write what they show there as pictures.
namespace EditorWindowTesting
{
    inline void writePicture (const juce::Image& picture, const juce::String& fileName)
    {
        TestPictures::writeInto ("QZ61_SHELL_SHOTS", fileName, picture);
    }

    inline void writePicture (juce::Component& component, const juce::String& fileName)
    {
        writePicture (component.createComponentSnapshot (component.getLocalBounds(), true), fileName);
    }

    // The framework's start-up logo, which repaints the window while it fades out.
    inline bool showsSplash (juce::Component& c)
    {
        for (auto* child : c.getChildren())
            if (dynamic_cast<juce::JUCESplashScreen*> (child) != nullptr || showsSplash (*child))
                return true;

        return false;
    }
}

class EditorWindowShell : public KeyboardShell
{
protected:
    const char* windowName = "QZ61 editor window test";
    // Set before SetUp: the window is the application's, made by its own
    // start-up (its look and typeface included), with the fixture's platform.
    // Only in a test executable whose main starts the framework as the program does.
    bool throughApplication = false;
    std::unique_ptr<QZ61AApplication> application;
    std::unique_ptr<QZ61AApplication::MainWindow> ownWindow;
    QZ61AApplication::MainWindow* window = nullptr;
    MainComponent* shown = nullptr;
    std::unique_ptr<RealPointer> pointer;
    std::unique_ptr<MessageBoxes> shownBoxes;

    static constexpr juce::Point<int> deviceButton { 295, 29 };
    static constexpr juce::Point<int> fileButton { 155, 29 };
    static constexpr juce::Point<int> playModeButton { 571, 30 };
    static constexpr juce::Point<int> editModeButton { 693, 30 };

    void SetUp() override
    {
        KeyboardShell::SetUp();
        openWindow();
    }

    void TearDown() override
    {
        closeWindow();
        KeyboardShell::TearDown();
    }

    // A window made with the fixture's timings as they are now.
    void openWindow()
    {
        closeWindow();

        const auto testPlatform = [this]
        {
            auto p = platform();
            useTestTimings (p);
            return p;
        };

        if (throughApplication)
        {
            application = std::make_unique<QZ61AApplication> (testPlatform);
            ASSERT_TRUE (static_cast<juce::JUCEApplicationBase&> (*application).initialiseApp());
            window = application->getMainWindow();
        }
        else
        {
            ownWindow = std::make_unique<QZ61AApplication::MainWindow> (windowName, testPlatform());
            window = ownWindow.get();
        }

        ASSERT_NE (window, nullptr);
        shown = &window->getMainComponent();
        shown->quitApplication = [this] { ++quitCalls; };

        // What the window is told about closing is also noted here.
        closing = {};
        shown->setCloseAllowed = [this, toWindow = shown->setCloseAllowed] (bool allowed)
        {
            if (toWindow != nullptr)
                toWindow (allowed);

            noteCloseAllowed (allowed);
        };
        shownBoxes = std::make_unique<MessageBoxes> (*shown);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return window->isShowing() && window->getPeer() != nullptr; }));
        holdTheFocus();
        pointer = std::make_unique<RealPointer> (*window);
    }

    // Without a window manager the window's focus event can come late and
    // take the focus from a list the test opened, which then closes. The
    // window takes the focus now; a move made from outside, seen after that
    // event, tells when it has been handled.
    void holdTheFocus()
    {
        auto* peer = window->getPeer();
        ASSERT_TRUE (pumpMessagesUntil ([&] { peer->grabFocus(); return peer->isFocused(); }));

        ASSERT_TRUE (waitForEventsBefore (*peer));

        // The focus event gives the window's components the keyboard focus
        // once it has been handled.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return window->hasKeyboardFocus (true); }));
    }

    void closeWindow()
    {
        pointer.reset();
        shownBoxes.reset();
        shown = nullptr;
        window = nullptr;
        ownWindow.reset();

        if (application != nullptr)
            application->shutdownApp();

        application.reset();
    }

    void click (juce::Point<int> at)
    {
        pointer->moveTo (*shown, at);
        pointer->press (*shown, at);
        pointer->release();
        pumpMessages (10);
    }

    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 8)
    {
        pointer->moveTo (*shown, from);
        pointer->press (*shown, from);

        for (int i = 1; i <= steps; ++i)
            pointer->dragTo (*shown, from + (to - from) * i / steps);

        pointer->release();
        pumpMessages (10);
    }

    void pickFromDeviceMenu (int item)
    {
        dialogs->choose (item);
        click (deviceButton);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
        pumpMessages (10);
    }

    // The connection's change to Edit Mode, the first thing that held the
    // window's closing, has come to its end; the boxes it showed are forgotten.
    bool connectionSettled()
    {
        const bool settled = waitForClosingAllowedAgain (0);
        shownBoxes->shown.clear();
        return settled;
    }

    // The start-up logo has faded out and gone (a few seconds after the first paint).
    bool splashGone()
    {
        return pumpMessagesUntil ([&] { return ! EditorWindowTesting::showsSplash (*window); }, 30000);
    }

    // The centre of a child of the main component, in its coordinates.
    juce::Point<int> centreOf (juce::Component& child) const
    {
        return shown->getLocalArea (child.getParentComponent(), child.getBounds()).getCentre();
    }

    // Opens a combo box's list with the pointer and clicks one of its rows.
    void chooseRow (CustomComboBox& box, int row)
    {
        click (centreOf (box));
        ASSERT_TRUE (box.isListShown());
        auto* list = box.getItemList();
        const auto area = shown->getLocalArea (list, list->getLocalBounds());
        click ({ area.getCentreX(), area.getY() + 22 * row + 11 });
        ASSERT_FALSE (box.isListShown());
    }
};
