// The Device menu and the connect dialog in the main window on a real
// display, driven through the framework's own pointer, against the simulated
// keyboard. With QZ61_SHELL_SHOTS naming a folder, the boxes are also written
// there as pictures (device-*.png).
#include "KeyboardShell.h"

#include "RealPointer.h"
#include "controls/CustomComboBoxItemList.h"
#include "shell/FrameworkDialogs.h"
#include "shell/QZ61AApplication.h"

using namespace KeyboardTesting;

namespace
{
    const char* const testWindowName = "QZ61 device window test";

    // A picture is written only when QZ61_SHELL_SHOTS holds an absolute path; an empty or relative
    // value writes nothing.
    void writePicture (juce::Component& component, const juce::String& name)
    {
        const auto folderName = juce::SystemStats::getEnvironmentVariable ("QZ61_SHELL_SHOTS", {});

        if (! juce::File::isAbsolutePath (folderName))
            return;

        const juce::File folder (folderName);
        folder.createDirectory();
        const auto file = folder.getChildFile ("device-" + name + ".png");
        // juce::FileOutputStream appends to an existing file, so an old picture is deleted first
        // to get a fresh PNG.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (component.createComponentSnapshot (component.getLocalBounds(), true), out);
    }

    // Opens a fresh main window for each test on top of KeyboardShell's set-up, and closes it
    // before the base tears down.
    class DeviceWindow : public KeyboardShell
    {
    protected:
        // pointer and shownBoxes refer to the window's component, so closeWindow resets them
        // before the window. shown points into window and is not owned.
        std::unique_ptr<QZ61AApplication::MainWindow> window;
        MainComponent* shown = nullptr;
        std::unique_ptr<RealPointer> pointer;
        std::unique_ptr<MessageBoxes> shownBoxes;

        // The menu buttons' positions, in the main component's coordinates.
        static constexpr juce::Point<int> deviceButton { 225, 29 };
        static constexpr juce::Point<int> fileButton { 155, 29 };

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
            // Any earlier window is closed first, so a test can change the fixture's timings and
            // call this again to get a window that uses them.
            closeWindow();
            auto p = platform();
            useTestTimings (p);
            window = std::make_unique<QZ61AApplication::MainWindow> (testWindowName, std::move (p));
            shown = &window->getMainComponent();
            shownBoxes = std::make_unique<MessageBoxes> (*shown);
            // The RealPointer is made only once the window shows and has a peer.
            ASSERT_TRUE (pumpMessagesUntil ([&] { return window->isShowing() && window->getPeer() != nullptr; }));
            pointer = std::make_unique<RealPointer> (*window);
        }

        void closeWindow()
        {
            pointer.reset();
            shownBoxes.reset();
            window.reset();
        }

        // The move comes before the press so the events arrive as a real pointer makes them.
        // Pumping afterwards lets the click's handlers run.
        void click (juce::Point<int> at)
        {
            pointer->moveTo (*shown, at);
            pointer->press (*shown, at);
            pointer->release();
            pumpMessages (10);
        }

        void pickFromDeviceMenu (int item)
        {
            // The scripted answer is queued before the click that opens the menu. The wait then
            // lasts until every queued answer has been used.
            dialogs->choose (item);
            click (deviceButton);
            ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
            pumpMessages (10);
        }
    };
}

TEST_F (DeviceWindow, ATransferFromTheDeviceMenuBlocksTheWindowUntilItsMessage)
{
    ASSERT_TRUE (shown->connectDevice (outputIndexOf (*shown, outputName)));
    shown->setCurrentMulti (9);
    // A late-acknowledge fault slows the transfer so it is still running during the checks below.
    addFaults ({ { Heard::ack, 0, 1 << 20, FaultKind::late, 3ms } });

    // Item 3 of the menu list checked at the end of the connect test is "Receive Current Multi",
    // which matches the message expected below.
    pickFromDeviceMenu (3);
    ASSERT_TRUE (shown->isTransferRunning());
    EXPECT_FALSE (window->isCloseAllowed());
    writePicture (*shown, "progress-box");

    // The overlay takes the clicks: no File menu opens.
    click (fileButton);
    // Had the click reached the File button, it would have asked the dialogs again; only the
    // Device menu's one question was asked.
    EXPECT_TRUE (dialogs->exhausted());
    EXPECT_EQ (dialogs->asked.size(), 1u);

    // The transfer may take up to 30 s.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! shown->isTransferRunning(); }, 30000));
    pumpMessages (20);
    EXPECT_EQ (shownBoxes->shown, juce::StringArray ("Info:Receive multi data completed."));
    EXPECT_TRUE (window->isCloseAllowed());
    writePicture (*shown, "result-message");

    // This click lands on the result message's button. Afterwards the overlay is closed and multi
    // 9 holds the keyboard's bytes.
    click ({ 399 + 241, 232 + 171 });
    EXPECT_TRUE (shown->isOverlayClosed());
    EXPECT_EQ (bytesOf (shown->current().bank.multis[9]), keyboardMulti (9));
}

TEST_F (DeviceWindow, TheConnectDialogConnectsThroughThePointer)
{
    // Connecting takes a while.
    linkTimings.connectSettle = 300ms;
    openWindow();

    // The port list must hold the simulated keyboard before Connect is chosen.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shown->getPortList().size() == 1; }));
    pickFromDeviceMenu (0);

    auto* dialog = shown->getConnectDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (shown->getLocalArea (dialog, dialog->getLocalBounds()), juce::Rectangle<int> (440, 270, 400, 170));
    // The overlay covers the File button, so it is what a click there would reach.
    EXPECT_EQ (shown->getComponentAt (fileButton), shown->getConnectOverlay());
    writePicture (*shown, "connect-dialog");

    // The list opens over the window, the entry is picked from it.
    click ({ 440 + 230, 270 + 74 });
    ASSERT_TRUE (dialog->getDeviceBox().isListShown());
    auto* list = dialog->getDeviceBox().getItemList();
    writePicture (*shown, "connect-list");
    const auto row = shown->getLocalArea (list, list->getLocalBounds());
    // 11 pixels below the list's top is the middle of its first row, as chooseRow also uses rows
    // 22 high.
    click ({ row.getCentreX(), row.getY() + 11 });
    EXPECT_EQ (dialog->getDeviceBox().getSelectedId(), 1);
    EXPECT_FALSE (dialog->getDeviceBox().isListShown());

    click ({ 440 + 200, 270 + 124 });
    EXPECT_EQ (dialog->getConnectButton().getText(), "Waiting");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->alerts().size() == 1; }));
    EXPECT_EQ (dialogs->alerts(), juce::StringArray ("Info:Device is connected."));
    EXPECT_TRUE (shown->getDevice().isConnected());
    EXPECT_EQ (shown->getConnectOverlay()->getParentComponent(), nullptr);

    // Connected: the menu offers the transfers.
    pickFromDeviceMenu (-1);
    // Once connected, the menu offers the transfers after Connect; asked records the menu's items
    // joined by '|'.
    EXPECT_EQ (dialogs->asked.back().detail,
               "Connect|Receive Global Settings|Send Global Settings|Receive Current Multi|"
               "Send Current Multi|Receive All Multis|Send All Multis");
}

TEST_F (DeviceWindow, TheCloseButtonOfTheConnectDialogGivesTheWindowBack)
{
    pickFromDeviceMenu (0);
    ASSERT_NE (shown->getConnectOverlay(), nullptr);

    // Hovering first makes the close button show its symbol, which is checked before the click.
    pointer->moveTo (*shown, { 440 + 23, 270 + 17 });
    EXPECT_TRUE (shown->getConnectDialog()->getCloseButton().showSymbol);
    click ({ 440 + 23, 270 + 17 });
    EXPECT_EQ (shown->getConnectOverlay()->getParentComponent(), nullptr);

    pickFromDeviceMenu (-1);
    // After the dialog is closed unconnected, the menu offers only Connect.
    EXPECT_EQ (dialogs->asked.back().detail, "Connect");
}

// The program's dialogs: the framework's menu and alert.
TEST (FrameworkDialogsWindow, ADisabledItemOfTheMenuCannotBeChosen)
{
    // The menu stays open only while the process holds the focus.
    juce::Component target;
    target.setBounds (100, 100, 70, 30);
    showAsWindow (target);

    juce::StringArray seen;

    // Finds a showing desktop window named "menu", or nullptr when there is none.
    const auto menuWindow = []
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "menu" && c->isShowing())
                return c;

        return static_cast<juce::Component*> (nullptr);
    };

    // Does nothing when no menu is open or the index is past its items. Messages are pumped
    // between the move, press and release so each is handled before the next.
    const auto clickItem = [&] (int index)
    {
        auto* menu = menuWindow();

        if (menu == nullptr || index >= menu->getNumChildComponents())
            return;

        const auto at = menu->getChildComponent (index)->getBounds().getCentre();
        RealPointer pointer (*menu);
        pointer.moveTo (*menu, at);
        pumpMessages (60);
        pointer.press (*menu, at);
        pumpMessages (30);
        pointer.release();
    };

    // showItemMenu does not return until an item is chosen, so the clicks are scheduled
    // beforehand. The first click, 300 ms in, hits the disabled item, and the menu must stay open;
    // the second click, 300 ms later, chooses item 0.
    juce::Timer::callAfterDelay (300, [&]
    {
        seen.add (menuWindow() != nullptr ? "shown" : "none");
        clickItem (1);

        juce::Timer::callAfterDelay (300, [&]
        {
            seen.add (menuWindow() != nullptr ? "still shown" : "gone");
            clickItem (0);
        });
    });

    FrameworkDialogs dialogs;
    // Each item is its text and whether it can be chosen.
    const auto chosen = dialogs.showItemMenu ({ { "Connect", true }, { "Send All Multis", false } }, target);

    EXPECT_EQ (chosen, 0);
    EXPECT_EQ (seen.joinIntoString ("|"), "shown|still shown");
}

TEST (FrameworkDialogsWindow, TheConnectAlertIsAFrameworkBoxWithOneButton)
{
    FrameworkDialogs dialogs;
    dialogs.showAlert ("Info", "Device is connected.");

    juce::AlertWindow* alert = nullptr;
    // showAlert returns before the box is on screen, so the test pumps messages until it is the
    // modal component.
    ASSERT_TRUE (pumpMessagesUntil ([&]
    {
        alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        return alert != nullptr;
    }));

    EXPECT_EQ (alert->getName(), "Info");
    // The description joins the title and the message.
    EXPECT_EQ (alert->getDescription(), "Info. Device is connected.");
    ASSERT_EQ (alert->getNumButtons(), 1);
    writePicture (*alert, "connect-alert");

    // The box's only button is clicked, and the test then waits until nothing is modal.
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->triggerClick();

    ASSERT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
}
