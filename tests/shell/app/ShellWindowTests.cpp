// The main window on a real display, driven through the framework's own
// pointer, with the dialogs scripted. With QZ61_SHELL_SHOTS naming a folder,
// each box is also written there as a picture (shell-*.png) for a person to
// look at.
#include "ShellTesting.h"

#include "RealPointer.h"
#include "controls/CustomComboBoxItemList.h"
#include "shell/platform/FrameworkDialogs.h"
#include "shell/overlay/MyAlertWindow.h"
#include "desktop/LegalNotice.h"
#include "shell/app/MyVersionWindow.h"
#include "shell/overlay/MyWindow.h"
#include "shell/overlay/OverlayHost.h"
#include "shell/overlay/ProcessComponent.h"
#include "shell/app/QZ61AApplication.h"
#include "support/MessageLoop.h"
#include "support/TestPictures.h"

using namespace ShellTesting;

namespace
{
    // Not the program's name, which the program's own window test looks for.
    const char* const testWindowName = "QZ61 shell window test";

    bool picturesWanted()   { return TestPictures::pathFrom ("QZ61_SHELL_SHOTS") != juce::File(); }

    void writePicture (const juce::Image& image, const juce::String& name)
    {
        TestPictures::writeInto ("QZ61_SHELL_SHOTS", "shell-" + name + ".png", image);
    }

    class ShellWindow : public ShellFixture
    {
    protected:
        std::unique_ptr<QZ61AApplication::MainWindow> window;
        MainComponent* shown = nullptr;
        std::unique_ptr<RealPointer> pointer;
        std::unique_ptr<OverlayHost> boxHost;

        // The wait and progress boxes come up in a mode change or a transfer,
        // which need a keyboard: shown on the window by a host of the test's
        // own, the editor's kind, whose close guard reaches the window's hook.
        OverlayHost& boxes()
        {
            if (boxHost == nullptr)
            {
                boxHost = std::make_unique<OverlayHost> (*shown, 150);
                boxHost->closeGuard.report = shown->setCloseAllowed;
            }

            return *boxHost;
        }

        void SetUp() override
        {
            ShellFixture::SetUp();
            window = std::make_unique<QZ61AApplication::MainWindow> (testWindowName, platform());
            shown = &window->getMainComponent();
            shown->quitApplication = [this] { ++quitCalls; };
            ASSERT_TRUE (pumpMessagesUntil ([&] { return window->isShowing() && window->getPeer() != nullptr; }));
            pointer = std::make_unique<RealPointer> (*window);
        }

        void TearDown() override
        {
            pointer.reset();
            boxHost.reset();
            window.reset();
            ShellFixture::TearDown();
        }

        void click (juce::Point<int> at)
        {
            pointer->moveTo (*shown, at);
            pointer->press (*shown, at);
            pointer->release();
            pumpMessages (10);
        }

        // Picks a menu item as the user does: a press on the button, then the scripted choice.
        void pickFromMenu (juce::Point<int> button, int item)
        {
            dialogs->choose (item);
            click (button);
            ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
            pumpMessages (10);
        }

        static constexpr juce::Point<int> fileButton { 155, 29 };
        static constexpr juce::Point<int> helpButton { 365, 29 };

        juce::String shownMessage() const
        {
            auto* overlay = boxOverlayOf (*shown);
            return overlay != nullptr && overlay->getContent() != nullptr ? overlay->getContent()->getMessage() : juce::String();
        }

        void pressOk()
        {
            click ({ 399 + 241, 232 + 171 });
            EXPECT_TRUE (noBoxShown (*shown));
        }

        juce::Image picture() { return shown->createComponentSnapshot (shown->getLocalBounds(), true); }
    };
}

TEST_F (ShellWindow, TheFileMenuLoadsAndSavesThroughTheDialogs)
{
    const auto first = files.file ("first.qz6");
    const auto second = files.file ("second.qz6");

    // SaveAs: the file is written, nothing is remembered.
    auto& byte = currentImageOf (*shown).bank.multis[15].zones[0].bytes[25];
    byte = static_cast<uint8_t> (byte + 1);
    dialogs->pick (first);
    pickFromMenu (fileButton, 2);
    EXPECT_EQ (shownMessage(), "Save file completed.");
    writePicture (picture(), "message-box");
    pressOk();
    ASSERT_NE (imageFromFile (first), nullptr);
    EXPECT_TRUE (sameSettings (*imageFromFile (first), currentImageOf (*shown)));
    // Nothing remembered: the Save that follows asks for a file.

    // Save: asks for a file, then remembers it.
    byte = static_cast<uint8_t> (byte + 1);
    dialogs->pick (second);
    pickFromMenu (fileButton, 1);
    pressOk();
    EXPECT_TRUE (sameSettings (*imageFromFile (second), currentImageOf (*shown)));

    // Remembered: a second Save asks nothing and writes to it.
    byte = static_cast<uint8_t> (byte + 1);
    pickFromMenu (fileButton, 1);
    pressOk();
    EXPECT_TRUE (sameSettings (*imageFromFile (second), currentImageOf (*shown)));

    // Load the first file back.
    dialogs->pick (first);
    pickFromMenu (fileButton, 0);
    EXPECT_EQ (shownMessage(), "Load file completed.");
    pressOk();
    EXPECT_TRUE (sameSettings (currentImageOf (*shown), *imageFromFile (first)));
    // Remembered: the exit's save below goes to it without a chooser.
    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), *imageFromFile (first)));

    // Exit with an edit: the prompt, "OK" saves to the remembered file, then the quit.
    byte = static_cast<uint8_t> (byte + 5);
    dialogs->answer (true);
    pickFromMenu (fileButton, 3);
    EXPECT_EQ (quitCalls, 1);
    EXPECT_TRUE (sameSettings (*imageFromFile (first), currentImageOf (*shown)));
    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), currentImageOf (*shown)));

    const auto asked = [&]
    {
        juce::StringArray kinds;
        for (const auto& a : dialogs->asked)
            kinds.add (a.kind + ":" + a.title);
        return kinds.joinIntoString ("|");
    }();
    EXPECT_EQ (asked, "menu:File|save:Save File|menu:File|save:Save File|menu:File|menu:File|open:Load File|menu:File|prompt:Info");
}

TEST_F (ShellWindow, TheCloseButtonPromptsThenQuits)
{
    auto& byte = currentImageOf (*shown).global.bytes[20];
    byte = static_cast<uint8_t> (byte + 1);

    dialogs->answer (false);
    click ({ 27, 28 });

    EXPECT_TRUE (dialogs->exhausted());
    EXPECT_EQ (quitCalls, 1);
    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), currentImageOf (*shown)));
}

TEST_F (ShellWindow, WindowButtonsShowTheirSymbolsTogether)
{
    auto* close = dynamic_cast<CustomSysButton*> (shown->getComponentAt (27, 28));
    auto* minimise = dynamic_cast<CustomSysButton*> (shown->getComponentAt (49, 28));
    ASSERT_NE (close, nullptr);
    ASSERT_NE (minimise, nullptr);

    pointer->moveTo (*shown, { 49, 28 });
    EXPECT_TRUE (close->showSymbol);
    EXPECT_TRUE (minimise->showSymbol);

    pointer->moveTo (*shown, { 600, 300 });
    EXPECT_FALSE (close->showSymbol);
    EXPECT_FALSE (minimise->showSymbol);
}

TEST_F (ShellWindow, MenuButtonsClearEachOthersHover)
{
    auto* file = dynamic_cast<CustomImageButton*> (shown->getComponentAt (fileButton));
    auto* help = dynamic_cast<CustomImageButton*> (shown->getComponentAt (helpButton));
    ASSERT_NE (file, nullptr);
    ASSERT_NE (help, nullptr);

    pointer->moveTo (*shown, fileButton);
    EXPECT_TRUE (file->isHovered());

    // A press on the device button opens its menu and takes the file button's hover.
    auto* device = dynamic_cast<CustomImageButton*> (shown->getComponentAt (295, 29));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getText(), "Device");
    dialogs->choose (-1);
    pointer->moveTo (*shown, { 295, 29 });
    pointer->press (*shown, { 295, 29 });
    EXPECT_TRUE (device->isPressedDown());
    pointer->release();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
    EXPECT_FALSE (file->isHovered());
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "menu:Device:Connect" });
}

TEST_F (ShellWindow, TheAboutBoxShowsNameAndVersionAndBlocksTheEditor)
{
    pickFromMenu (helpButton, 1);

    juce::Component::SafePointer<QZ61AApplication::MyVersionWindow> box (window->getVersionWindow());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->lines.joinIntoString ("|"), "Varnholt QZ61 Editor|Version 1.0.25");
    EXPECT_EQ (box->notice, LegalNotice::lines ("Cantarell"));
    EXPECT_TRUE (box->notice.contains ("Cantarell typeface: SIL OFL-1.1"));
    EXPECT_EQ (shown->getLocalArea (box.getComponent(), box->getLocalBounds()), juce::Rectangle<int> (440, 215, 400, 250));
    EXPECT_EQ (box->getOkButton().getBounds(), juce::Rectangle<int> (160, 210, 80, 20));
    writePicture (picture(), "about-box");

    // The backdrop takes the clicks around the box.
    auto* backdrop = box->getParentComponent();
    EXPECT_EQ (backdrop->getBounds(), juce::Rectangle<int> (0, 0, 1280, 680));
    EXPECT_EQ (shown->getComponentAt (fileButton), backdrop);
    click (fileButton);
    EXPECT_TRUE (dialogs->asked.size() == 1u);

    // A message shown meanwhile lies on top of it.
    shown->showMessageWindow ("Info", "on top");
    EXPECT_EQ (shown->getComponentAt (100, 100), boxOverlayOf (*shown));
    pressOk();

    click ({ 440 + 200, 215 + 220 });
    EXPECT_EQ (backdrop->getParentComponent(), nullptr);
    EXPECT_NE (box, nullptr);

    // "About" again: a fresh box, the earlier one freed.
    pickFromMenu (helpButton, 1);
    EXPECT_EQ (box, nullptr);
    EXPECT_NE (window->getVersionWindow(), nullptr);
}

TEST_F (ShellWindow, WaitAndProgressBoxes)
{
    boxes().showWait ("Changing mode now, please wait......");
    pumpMessages (20);
    writePicture (picture(), "wait-box");
    EXPECT_EQ (shown->getComponentAt (fileButton), boxOverlayOf (*shown));

    auto& box = boxes().showProgress ("Sending data now, please wait......");
    EXPECT_FALSE (window->isCloseAllowed());
    box.setProgress (3.0 / 128.0, 0.6);

    if (picturesWanted())
    {
        // The bars move toward their values on their own timer.
        pumpMessages (900);
        writePicture (picture(), "progress-box");
    }

    bool cancelled = false;
    box.onFinish = [&] (bool stalled) { cancelled = ! stalled; };
    click ({ 370 + 250, 220 + 165 });
    EXPECT_TRUE (cancelled);
}

// Keys go where the window's peer sends them: to the focused component.
TEST_F (ShellWindow, EveryBoxAnswersReturnAndEscapeAsItsButtons)
{
    const auto key = [&] (int code)
    {
        window->getPeer()->handleKeyPress (juce::KeyPress (code));
        pumpMessages (10);
    };

    // The window may come to the front only after the first box came up:
    // the box takes the keyboard's focus then.
    boxes().showMessage ("Warning", "Device is not ready.");
    window->toFront (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return boxOverlayOf (*shown)->getContent()->hasKeyboardFocus (false); }, 20000));

    for (const int code : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        SCOPED_TRACE (code);

        // A message box: either key presses "OK".
        if (noBoxShown (*shown))
            boxes().showMessage ("Warning", "Device is not ready.");

        key ('a');
        EXPECT_FALSE (noBoxShown (*shown)) << "another key";
        key (code);
        EXPECT_TRUE (noBoxShown (*shown));

        // The About box: either key presses "OK".
        pickFromMenu (helpButton, 1);
        auto* about = window->getVersionWindow();
        ASSERT_NE (about, nullptr);
        ASSERT_NE (about->getParentComponent(), nullptr);
        key (code);
        EXPECT_EQ (about->getParentComponent()->getParentComponent(), nullptr) << "the About box is still shown";

        // The connect dialog: Escape closes it.
        if (code == juce::KeyPress::escapeKey)
        {
            dialogs->choose (0);
            click ({ 295, 29 });
            ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
            ASSERT_NE (connectOverlayOf (*shown), nullptr);
            key (code);
            EXPECT_EQ (connectOverlayOf (*shown), nullptr) << "the connect dialog is still shown";
        }
    }

    // The progress box: Escape presses "Cancel", Return does nothing.
    auto& box = boxes().showProgress ("Sending data now, please wait......");
    int cancels = 0;
    box.onFinish = [&] (bool stalled) { cancels += stalled ? 0 : 1; };
    key (juce::KeyPress::returnKey);
    EXPECT_EQ (cancels, 0);
    key (juce::KeyPress::escapeKey);
    EXPECT_EQ (cancels, 1);

    // The wait box has no way out, and the keys reach nothing underneath.
    boxes().showWait ("Changing mode now, please wait......");
    key (juce::KeyPress::escapeKey);
    key (juce::KeyPress::returnKey);
    EXPECT_FALSE (noBoxShown (*shown));
    EXPECT_TRUE (boxOverlayOf (*shown)->hasKeyboardFocus (true));
}

// The connect dialog after the pointer has been on its list: Escape closes
// an open list first, then the dialog; a row chosen from the list leaves the
// next Escape to the dialog. With nothing to list it says why, has no list
// and nothing to connect to.
TEST_F (ShellWindow, TheConnectDialogTakesEscapeAfterAClickOnItsList)
{
    const auto key = [&] (int code)
    {
        window->getPeer()->handleKeyPress (juce::KeyPress (code));
        pumpMessages (10);
    };
    const auto dialogShown = [&] { return connectOverlayOf (*shown) != nullptr; };
    const auto openDialog = [&]
    {
        dialogs->choose (0);
        click ({ 295, 29 });
        EXPECT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
        EXPECT_TRUE (dialogShown());
        return connectDialogOf (*shown);
    };
    const auto pressOn = [&] (juce::Component& target, juce::Point<int> at)
    {
        pointer->moveTo (target, at);
        pointer->press (target, at);
        pointer->release();
        pumpMessages (10);
    };

    window->toFront (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return window->isActiveWindow(); }, 20000));

    // No port: the reason in place of the list; the first Escape closes the dialog.
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->getEmptyListText().isNotEmpty());
    pressOn (*dialog, { 200, 60 });

    // Nothing to connect to: Return brings up no box; Escape still closes the dialog.
    key (juce::KeyPress::returnKey);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_TRUE (noBoxShown (*shown));
    EXPECT_TRUE (dialogShown());

    key (juce::KeyPress::escapeKey);
    EXPECT_FALSE (dialogShown()) << "the first Escape was lost";

    // Each dialog below waits until its list holds the new port.
    ports->addOutput ("QZ61 Bluetooth");

    for (const bool chooseRow : { false, true })
    {
        SCOPED_TRACE (chooseRow ? "a row chosen" : "the list left open");
        dialog = openDialog();
        ASSERT_NE (dialog, nullptr);
        auto& box = dialog->getDeviceBox();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return box.getNumItems() == 1; }));

        pressOn (box, { 50, 15 });
        ASSERT_TRUE (box.isListShown());

        if (chooseRow)
        {
            auto* list = box.getItemList();
            ASSERT_NE (list, nullptr);
            pressOn (*list, { 50, 5 });
            EXPECT_FALSE (box.isListShown());
            EXPECT_EQ (box.getSelectedId(), 1);
        }
        else
        {
            key (juce::KeyPress::escapeKey);
            EXPECT_FALSE (box.isListShown());
            EXPECT_TRUE (dialogShown()) << "Escape closed the dialog with its list";
        }

        key (juce::KeyPress::escapeKey);
        EXPECT_FALSE (dialogShown()) << "the Escape after the list was lost";
    }
}

TEST_F (ShellWindow, ASystemCloseRequestWaitsWhileClosingIsRefused)
{
    boxes().showProgress ("Receiving data now, please wait......");
    EXPECT_FALSE (window->isCloseAllowed());

    window->closeButtonPressed();   // nothing happens without an application
    boxes().showMessage ("Info", "done");
    pressOk();
    EXPECT_TRUE (window->isCloseAllowed());
}

// Alt+F4 or a taskbar's Close asks as the title strip's close button does.
TEST_F (ShellWindow, TheDesktopsCloseAsksAsTheCloseButtonDoes)
{
    // Nothing edited: it quits at once.
    window->closeButtonPressed();
    EXPECT_TRUE (dialogs->takeAsked().empty());
    EXPECT_EQ (quitCalls, 1);

    auto& byte = currentImageOf (*shown).bank.multis[30].zones[2].bytes[26];
    byte = static_cast<uint8_t> (byte + 1);

    // Cancel: the edit kept in the working copy, then it quits.
    dialogs->answer (false);
    window->closeButtonPressed();
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> {
        "prompt:Info:Would you like to save the edited Multi and Global settings?" });
    EXPECT_EQ (quitCalls, 2);
    const auto copy = imageFromFile (DataFolder::workingCopy());
    ASSERT_NE (copy, nullptr);
    EXPECT_TRUE (sameSettings (*copy, currentImageOf (*shown)));
}

// The exit prompt of the program: the framework's own modal alert box,
// shown without a loop of its own; Return answers OK and Escape Cancel.
TEST (FrameworkDialogsWindow, TheExitPromptIsAModalBoxWithOkAndCancel)
{
    struct Case
    {
        const char* how;
        std::function<void (juce::AlertWindow&)> answer;
        bool ok;
    };

    const auto press = [] (const juce::String& text)
    {
        return [text] (juce::AlertWindow& alert)
        {
            for (auto* child : alert.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
                    button->triggerClick();
        };
    };

    // As the window's peer hands a key to the focused box.
    const auto key = [] (int code)
    {
        return [code] (juce::AlertWindow& alert)
        {
            auto* peer = alert.getPeer();
            ASSERT_NE (peer, nullptr);
            peer->handleKeyPress (juce::KeyPress (code));
        };
    };

    const Case cases[] = {
        { "OK", press ("OK"), true },
        { "Cancel", press ("Cancel"), false },
        { "Return", key (juce::KeyPress::returnKey), true },
        { "Escape", key (juce::KeyPress::escapeKey), false },
    };

    for (const auto& c : cases)
    {
        FrameworkDialogs dialogs;
        std::optional<bool> answer;
        dialogs.askOkCancel ("Info", "Would you like to save the edited Multi and Global settings?",
                             [&answer] (bool ok) { answer = ok; });

        EXPECT_FALSE (answer.has_value()) << c.how << ": answered before the user";
        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (alert, nullptr) << c.how;

        juce::String seen = alert->getName();

        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                seen += "|" + button->getButtonText();

        EXPECT_EQ (seen, "Info|OK|Cancel") << c.how;

        if (c.ok && juce::String (c.how) == "OK")
            writePicture (alert->createComponentSnapshot (alert->getLocalBounds()), "exit-prompt");

        c.answer (*alert);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return answer.has_value(); })) << c.how;
        EXPECT_EQ (*answer, c.ok) << c.how;
    }
}

TEST (FrameworkDialogsWindow, ADismissedMenuChoosesNothing)
{
    juce::Component target;
    target.setBounds (100, 100, 70, 30);
    target.addToDesktop (0);
    target.setVisible (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return target.isShowing(); }));

    FrameworkDialogs dialogs;
    std::optional<int> chosen;
    dialogs.showItemMenu ({ { "Load" }, { "Save" } }, target, [&chosen] (int index) { chosen = index; });

    ASSERT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
    EXPECT_FALSE (chosen.has_value());

    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return chosen.has_value(); }));
    EXPECT_EQ (*chosen, -1);
}

// Last in this file: the quit it asks for ends the message loop of the process.
// The system's quit (as a signal asks it) skips the prompt but keeps the edits.
TEST (ApplicationQuit, ASystemQuitSkipsThePromptButKeepsTheEdits)
{
    ScratchFolder dataHome ("qz61-quit-data");
    ::setenv ("XDG_DATA_HOME", dataHome.path().toRawUTF8(), 1);

    struct TestApplication : QZ61AApplication
    {
        const juce::String getApplicationName() override { return testWindowName; }
    };

    TestApplication application;
    application.initialise ({});

    auto* window = dynamic_cast<QZ61AApplication::MainWindow*> (juce::TopLevelWindow::getActiveTopLevelWindow());
    for (int i = 0; window == nullptr && i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        window = dynamic_cast<QZ61AApplication::MainWindow*> (juce::TopLevelWindow::getTopLevelWindow (i));
    ASSERT_NE (window, nullptr);

    auto& main = window->getMainComponent();
    currentImageOf (main).bank.multis[60].zones[1].bytes[33] += 1;

    application.systemRequestedQuit();

    auto copy = imageFromFile (DataFolder::workingCopy());
    ASSERT_NE (copy, nullptr);
    EXPECT_TRUE (sameSettings (*copy, currentImageOf (main)));

    application.shutdown();
}
