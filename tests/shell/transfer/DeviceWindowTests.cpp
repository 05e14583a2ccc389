// The Device menu and the connect dialog in the main window on a real
// display, driven through the framework's own pointer, against the simulated
// keyboard. With QZ61_SHELL_SHOTS naming a folder, the boxes are also written
// there as pictures (device-*.png).
#include "EditorWindowShell.h"

#include "controls/CustomComboBoxItemList.h"
#include "shell/platform/FrameworkDialogs.h"

using namespace KeyboardTesting;

namespace
{
    void writeDevicePicture (juce::Component& component, const juce::String& name)
    {
        EditorWindowTesting::writePicture (component, "device-" + name + ".png");
    }

    class DeviceWindow : public EditorWindowShell {};
}

TEST_F (DeviceWindow, ATransferFromTheDeviceMenuBlocksTheWindowUntilItsMessage)
{
    // The keyboard keeps its answer to the request back until the window has
    // been looked at; meanwhile the link waits for it and the box sees no stall.
    linkTimings.replyTimeout = 60s;
    stallMs = 60000;
    openWindow();

    ASSERT_TRUE (shown->connectDevice (outputIndexOf (outputName)));
    ASSERT_TRUE (connectionSettled());
    ShellTesting::makeMultiCurrent (*shown, 9);
    addFaults ({ { Heard::request, 0, 1, FaultKind::held } });

    pickFromDeviceMenu (3);
    ASSERT_NE (ShellTesting::progressBoxOf (*shown), nullptr);
    EXPECT_FALSE (window->isCloseAllowed());
    writeDevicePicture (*shown, "progress-box");

    // The overlay takes the clicks: no File menu opens.
    click (fileButton);
    EXPECT_TRUE (dialogs->exhausted());
    EXPECT_EQ (dialogs->asked.size(), 1u);
    EXPECT_NE (ShellTesting::progressBoxOf (*shown), nullptr);

    keyboard->releaseHeld();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ShellTesting::progressBoxOf (*shown) == nullptr; }, 30000));
    EXPECT_EQ (shownBoxes->shown, juce::StringArray ("Info:Receive multi data completed."));
    EXPECT_TRUE (window->isCloseAllowed());
    writeDevicePicture (*shown, "result-message");

    click ({ 399 + 241, 232 + 171 });
    EXPECT_TRUE (ShellTesting::noBoxShown (*shown));
    EXPECT_EQ (bytesOf (ShellTesting::currentImageOf (*shown).bank.multis[9]), keyboardMulti (9));
}

TEST_F (DeviceWindow, TheConnectDialogConnectsThroughThePointer)
{
    // Connecting takes a while.
    linkTimings.connectSettle = 300ms;
    openWindow();

    pickFromDeviceMenu (0);

    auto* dialog = ShellTesting::connectDialogOf (*shown);
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog->getDeviceBox().getNumItems() == 1; }));
    EXPECT_EQ (shown->getLocalArea (dialog, dialog->getLocalBounds()), juce::Rectangle<int> (440, 270, 400, 170));
    EXPECT_EQ (shown->getComponentAt (fileButton), ShellTesting::connectOverlayOf (*shown));
    writeDevicePicture (*shown, "connect-dialog");

    // The list opens over the window, the entry is picked from it.
    click ({ 440 + 230, 270 + 74 });
    ASSERT_TRUE (dialog->getDeviceBox().isListShown()) << [&]
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        auto* list = dialog->getDeviceBox().getItemList();
        return juce::String ("list ") + (list == nullptr ? "not made" : list->getParentComponent() == nullptr ? "without a parent" : "hidden")
             + ", focus on " + (focused != nullptr ? typeid (*focused).name() : "nothing")
             + ", window focused: " + (window->getPeer()->isFocused() ? "yes" : "no");
    }();
    auto* list = dialog->getDeviceBox().getItemList();
    writeDevicePicture (*shown, "connect-list");
    const auto row = shown->getLocalArea (list, list->getLocalBounds());
    click ({ row.getCentreX(), row.getY() + 11 });
    EXPECT_EQ (dialog->getDeviceBox().getSelectedId(), 1);
    EXPECT_FALSE (dialog->getDeviceBox().isListShown());

    // "Waiting" from the press on: the link's answer comes back only
    // through the message loop, which has not run yet.
    const juce::Point<int> connectButton { 440 + 200, 270 + 124 };
    pointer->moveTo (*shown, connectButton);
    pointer->press (*shown, connectButton);
    pointer->release();
    EXPECT_EQ (dialog->getConnectButton().getText(), "Waiting");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->alerts().size() == 1; }));
    EXPECT_EQ (dialogs->alerts(), juce::StringArray ("Info:Device is connected."));
    EXPECT_EQ (ShellTesting::connectOverlayOf (*shown), nullptr);
    ASSERT_TRUE (connectionSettled());
    EXPECT_EQ (keyboard->countOf (Heard::edit), 1) << "the keyboard did not hear the connection's change to Edit Mode";

    // Connected: the menu offers the transfers.
    pickFromDeviceMenu (-1);
    EXPECT_EQ (dialogs->asked.back().detail,
               "Connect|Receive Global Settings|Send Global Settings|Receive Current Multi|"
               "Send Current Multi|Receive All Multis|Send All Multis");
}

TEST_F (DeviceWindow, TheCloseButtonOfTheConnectDialogGivesTheWindowBack)
{
    pickFromDeviceMenu (0);
    ASSERT_NE (ShellTesting::connectDialogOf (*shown), nullptr);

    pointer->moveTo (*shown, { 440 + 23, 270 + 17 });
    EXPECT_TRUE (ShellTesting::connectDialogOf (*shown)->getCloseButton().showSymbol);
    click ({ 440 + 23, 270 + 17 });
    EXPECT_EQ (ShellTesting::connectOverlayOf (*shown), nullptr);

    pickFromDeviceMenu (-1);
    EXPECT_EQ (dialogs->asked.back().detail, "Connect");
}

// The program's dialogs: the framework's menu and alert.
TEST (FrameworkDialogsWindow, TheConnectAlertIsAFrameworkBoxWithOneButton)
{
    FrameworkDialogs dialogs;
    dialogs.showAlert ("Info", "Device is connected.");

    juce::AlertWindow* alert = nullptr;
    ASSERT_TRUE (pumpMessagesUntil ([&]
    {
        alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        return alert != nullptr;
    }));

    EXPECT_EQ (alert->getName(), "Info");
    EXPECT_EQ (alert->getDescription(), "Info. Device is connected.");
    ASSERT_EQ (alert->getNumButtons(), 1);
    writeDevicePicture (*alert, "connect-alert");

    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->triggerClick();

    ASSERT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
}
