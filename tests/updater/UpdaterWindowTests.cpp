#include "app/MainWindow.h"
#include "core/UpdaterTexts.h"
#include "desktop/AlertBoxLook.h"
#include "desktop/LegalNotice.h"
#include "support/AlertPictures.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/ScratchFolder.h"
#include "support/ScreenPictures.h"
#include "support/X11Windows.h"
#include "support/updater/SimulatedUpdateKeyboard.h"
#include "support/updater/UpdateFileBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

using namespace keyflash;
using namespace std::chrono_literals;

namespace
{
class NoSleeper final : public Sleeper
{
public:
    void sleepFor (std::chrono::milliseconds) override {}
};

template <typename Type>
Type& child (juce::Component& parent, const juce::String& id)
{
    auto* found = dynamic_cast<Type*> (parent.findChildWithID (id));
    EXPECT_NE (found, nullptr) << id;
    return *found;
}

using ComponentSearch::buttonOf;
using ComponentSearch::descendant;

// Keyflash's look, made the default as the program does, remembering the
// chooser boxes' headers.
class HeaderRecordingLook final : public AlertBoxLook
{
public:
    explicit HeaderRecordingLook (juce::LookAndFeel& drawsLike)
        : previous (drawsLike)
    {
        setDefaultSansSerifTypeface (drawsLike.getTypefaceForFont (juce::Font()));
        juce::LookAndFeel::setDefaultLookAndFeel (this);
    }

    ~HeaderRecordingLook() override { juce::LookAndFeel::setDefaultLookAndFeel (&previous); }

    juce::AttributedString createFileChooserHeaderText (const juce::String& title, const juce::String& instructions) override
    {
        headers.addIfNotAlreadyThere (title + " / " + instructions);
        return AlertBoxLook::createFileChooserHeaderText (title, instructions);
    }

    juce::StringArray headers;

private:
    juce::LookAndFeel& previous;
};

struct OpenWindow
{
    SimulatedUpdateKeyboard keyboard;
    HidDevice link { keyboard, 20ms };
    NoSleeper sleeper;
    MainWindow window { link, sleeper, UpdaterTiming { 20ms, 0ms, {} } };
    UpdaterComponent& updater = window.getUpdater();

    OpenWindow()
    {
        window.setVisible (true);
        updater.getController().launch (IniConfig::fromText (""));
    }

    ~OpenWindow() { juce::ModalComponentManager::getInstance()->cancelAllModalComponents(); }

    // Presses Open and waits for the panel.
    juce::FileChooserDialogBox* openPanel()
    {
        child<juce::Button> (updater, "open").triggerClick();
        const auto shown = pumpMessagesUntil ([&]
        {
            return updater.getOpenPanel() != nullptr && updater.getOpenPanel()->getBox().isCurrentlyModal();
        });
        return shown ? &updater.getOpenPanel()->getBox() : nullptr;
    }

    // Chooses a file in the panel as a user does, by typing its name.
    bool choose (const juce::File& file)
    {
        auto* box = openPanel();
        auto* browser = box != nullptr ? descendant<juce::FileBrowserComponent> (*box) : nullptr;
        auto* ok = box != nullptr ? buttonOf (*box, "Open") : nullptr;

        if (browser == nullptr || ok == nullptr)
            return false;

        browser->setRoot (file.getParentDirectory());
        browser->setFileName (file.getFileName());
        ok->triggerClick();
        return pumpMessagesUntil ([&] { return ! box->isVisible(); });
    }

    // The error box the last choice brought, once it shows; null when none came.
    static juce::AlertWindow* alertShown()
    {
        juce::AlertWindow* alert = nullptr;
        pumpMessagesUntil ([&]
        {
            alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            return alert != nullptr && alert->isShowing();
        });
        return alert;
    }

    juce::String shown (const char* label) { return child<juce::Label> (updater, label).getText(); }
};
} // namespace

// The framework's splash would lie over the Update button for its first seconds.
TEST (UpdaterWindow, ShowsNoFrameworkSplash)
{
    OpenWindow open;
    EXPECT_EQ (descendant<juce::JUCESplashScreen> (open.window), nullptr);
}

// The panel opens centred over the window each time it is opened again,
// wherever the window stands, also when the framework knows no active
// window (right after the last panel closed).
TEST (UpdaterWindow, TheOpenPanelOpensCentredOverTheWindowEveryTime)
{
    const auto display = X11Windows::connect();
    ASSERT_NE (display, nullptr);
    XSetErrorHandler (X11Windows::ignoreErrors);

    OpenWindow open;

    // The centre of a window as the X server has it, in screen coordinates.
    const auto centreOf = [&] (juce::Component& c) -> std::optional<juce::Point<int>>
    {
        auto* peer = c.getPeer();

        if (peer == nullptr)
            return std::nullopt;

        const auto window = static_cast<Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()));
        XWindowAttributes attributes {};
        int x = 0, y = 0;
        Window child = 0;

        if (! XGetWindowAttributes (display.get(), window, &attributes) || attributes.map_state != IsViewable
            || ! XTranslateCoordinates (display.get(), window, DefaultRootWindow (display.get()), 0, 0, &x, &y, &child))
            return std::nullopt;

        return juce::Point<int> (x + attributes.width / 2, y + attributes.height / 2);
    };

    ASSERT_TRUE (pumpMessagesUntil ([&] { return centreOf (open.window).has_value(); }, 30000));

    // Away from the screen's centre, so that a panel centred on the screen
    // does not pass for one centred over the window; with room around it
    // for the panel, which the screen's edges would push aside.
    open.window.setTopLeftPosition (100, 420);
    ASSERT_TRUE (pumpMessagesUntil ([&] { auto c = centreOf (open.window); return c && c->x < 600; }, 30000));

    constexpr int openings = 40, slack = 2;

    for (int opening = 1; opening <= openings; ++opening)
    {
        auto* box = open.openPanel();
        ASSERT_NE (box, nullptr) << "opening " << opening;

        std::optional<juce::Point<int>> panel, window;
        const auto centred = [&]
        {
            panel = centreOf (*box);
            window = centreOf (open.window);
            return panel && window && panel->getDistanceFrom (*window) <= slack;
        };

        EXPECT_TRUE (pumpMessagesUntil (centred, 10000))
            << "opening " << opening << ": the panel's centre " << (panel ? panel->toString() : juce::String ("unknown"))
            << ", the window's " << (window ? window->toString() : juce::String ("unknown"));

        box->exitModalState (0);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! box->isVisible(); }));
    }
}

TEST (UpdaterWindow, TheOpenPanelShowsItsMessageAndItsCancelChangesNothing)
{
    HeaderRecordingLook look (juce::LookAndFeel::getDefaultLookAndFeel());
    OpenWindow open;

    auto* box = open.openPanel();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Open File");
    EXPECT_TRUE (look.headers.contains (juce::String ("Open File / ") + texts::openPanelMessage)) << look.headers.joinIntoString ("|");
    EXPECT_TRUE (box->isOnDesktop());

    auto* cancel = buttonOf (*box, "Cancel");
    ASSERT_NE (cancel, nullptr);
    cancel->triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! box->isCurrentlyModal() && ! box->isVisible(); }));

    EXPECT_EQ (child<juce::Label> (open.updater, "path").getText(), "");
    EXPECT_FALSE (child<juce::Button> (open.updater, "refresh").isEnabled());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

// A file chosen in the panel that fails the checks brings up the warning,
// drawn whole: its icon inside the box, beside the text.
TEST (UpdaterWindow, AChosenFileThatFailsTheChecksShowsAWholeWarning)
{
    HeaderRecordingLook look (juce::LookAndFeel::getDefaultLookAndFeel());
    ScratchFolder folder;
    folder.file ("broken.dat").replaceWithText ("not an update file");
    OpenWindow open;

    auto* box = open.openPanel();
    ASSERT_NE (box, nullptr);
    auto* browser = descendant<juce::FileBrowserComponent> (*box);
    ASSERT_NE (browser, nullptr);
    browser->setRoot (folder.folder());
    browser->setFileName ("broken.dat");

    auto* ok = buttonOf (*box, "Open");
    ASSERT_NE (ok, nullptr);
    ok->triggerClick();

    juce::AlertWindow* alert = nullptr;
    ASSERT_TRUE (pumpMessagesUntil ([&]
    {
        alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        return alert != nullptr;
    }));

    EXPECT_FALSE (box->isVisible());
    EXPECT_EQ (child<juce::Label> (open.updater, "path").getText(), folder.file ("broken.dat").getFullPathName());
    EXPECT_EQ (alert->getName(), "Error");
    EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);

    const auto icon = AlertPictures::iconBounds (*alert);
    ASSERT_FALSE (icon.isEmpty());
    EXPECT_TRUE (alert->getLocalBounds().reduced (4).contains (icon)) << icon.toString();
    EXPECT_LT (icon.getRight(), AlertBoxLook::textLeft) << icon.toString();
    EXPECT_LT (icon.getBottom(), AlertPictures::topOfControls (*alert)) << icon.toString();

    auto* dismiss = buttonOf (*alert, "OK");
    ASSERT_NE (dismiss, nullptr);
    dismiss->triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
}

// Opens the real window on the display and runs an update through its buttons.
TEST (UpdaterWindow, ShowsTheFileAndRunsAnUpdateFromItsButtons)
{
    ScratchFolder folder;
    SimulatedUpdateKeyboard keyboard;
    HidDevice link (keyboard, 20ms);
    NoSleeper sleeper;
    MainWindow window (link, sleeper, UpdaterTiming { 20ms, 0ms, {} });
    window.setVisible (true);

    auto& updater = window.getUpdater();
    updater.getController().launch (IniConfig::fromText ("IDS_STRING_CAPTION = Keyflash under test\n"));
    EXPECT_EQ (window.getName(), "Keyflash under test");
    EXPECT_TRUE (window.isOnDesktop());

    auto& update = child<juce::Button> (updater, "update");
    auto& refresh = child<juce::Button> (updater, "refresh");
    EXPECT_FALSE (update.isEnabled());
    EXPECT_FALSE (refresh.isEnabled());

    const auto image = patternImage (256);
    const auto path = folder.file ("firmware.dat").getFullPathName();
    writeFileBytes (path.toStdString(), UpdateFileBuilder().model ("QZ61").version ("V2.0.4")
                                            .pack ({ "A1", a1Settings (0x10000, 0, 64), image }).build());
    updater.getController().openPath (path.toStdString());

    EXPECT_EQ (child<juce::Label> (updater, "path").getText(), path);
    EXPECT_EQ (child<juce::Label> (updater, "model").getText(), "QZ61");
    EXPECT_EQ (child<juce::Label> (updater, "version").getText(), "V2.0.4");
    EXPECT_EQ (child<juce::Label> (updater, "status").getText(), "The QZ61 is connected. Please press the \"Update\" button now.");
    ASSERT_TRUE (update.isEnabled());

    update.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return keyboard.finishStatuses().size() == 1 && ! updater.getController().isUpdating(); }));
    ASSERT_TRUE (pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));

    EXPECT_EQ (keyboard.finishStatuses(), std::vector<int> { 0 });
    const auto memory = keyboard.memory();
    EXPECT_TRUE (std::equal (image.begin(), image.end(), memory.begin()));

    // The end alert is up; the buttons come back when it is closed.
    EXPECT_FALSE (update.isEnabled());
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return update.isEnabled() && refresh.isEnabled(); }));
}

// The longest status, a keyboard this user may not open, shows whole: its
// fitted text in the status line is the message, not a curtailed one.
TEST (UpdaterWindow, TheStatusLineShowsTheWholeAccessMessage)
{
    ScratchFolder folder;
    OpenWindow open;
    open.keyboard.denyAccess ("/dev/hidraw12");
    auto& updater = open.updater;
    const auto path = folder.file ("firmware.dat").getFullPathName();
    writeFileBytes (path.toStdString(), UpdateFileBuilder().pack ({ "A1", a1Settings (0x10000, 0, 64), patternImage (64) }).build());
    updater.getController().openPath (path.toStdString());

    auto& status = child<juce::Label> (updater, "status");
    const auto text = status.getText();
    ASSERT_TRUE (text.startsWith ("The QZ61 is attached, but this user may not read and write /dev/hidraw12.")) << text;
    EXPECT_FALSE (child<juce::Button> (updater, "update").isEnabled());

    // As the label draws it.
    const auto font = status.getLookAndFeel().getLabelFont (status);
    const auto area = status.getBorderSize().subtractedFrom (status.getLocalBounds());
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(), (float) area.getHeight(),
                          status.getJustificationType(), juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                          status.getMinimumHorizontalScale());

    juce::String shown;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        if (! glyphs.getGlyph (i).isWhitespace())
            shown << juce::String::charToString (glyphs.getGlyph (i).getCharacter());

    EXPECT_EQ (shown, text.removeCharacters (" \r\n"));
}

// A good file, then one that fails: the window no longer shows the good
// one's model, version and instructions, and, while the error box is up, the
// window shows what it draws itself, not the closed panel's rows.
TEST (UpdaterWindow, AFileThatFailsAfterAGoodOneLeavesNothingOfTheGoodOneShown)
{
    const auto display = X11Windows::connect();
    ASSERT_NE (display, nullptr);
    XSetErrorHandler (X11Windows::ignoreErrors);

    ScratchFolder folder;
    const auto good = UpdateFileBuilder().model ("QZ61").version ("V2.0.4").keys ("PLAY", "REC")
                          .pack ({ "A1", a1Settings (0x10000, 0, 64), patternImage (256) }).build();
    auto bad = good;
    bad[40] ^= 1;
    writeFileBytes (folder.file ("good.dat").getFullPathName().toStdString(), good);
    writeFileBytes (folder.file ("bad.dat").getFullPathName().toStdString(), bad);

    OpenWindow open;
    open.keyboard.setAttachedDevices (0);

    ASSERT_TRUE (open.choose (folder.file ("good.dat")));
    ASSERT_EQ (open.shown ("model"), "QZ61");
    ASSERT_EQ (open.shown ("version"), "V2.0.4");
    ASSERT_TRUE (open.shown ("status").contains ("hold down")) << open.shown ("status");

    ASSERT_TRUE (open.choose (folder.file ("bad.dat")));
    auto* alert = OpenWindow::alertShown();
    ASSERT_NE (alert, nullptr);

    EXPECT_EQ (open.shown ("path"), folder.file ("bad.dat").getFullPathName());
    EXPECT_EQ (open.shown ("model"), "");
    EXPECT_EQ (open.shown ("version"), "");
    EXPECT_EQ (open.shown ("status"), "");

    // The box's own shadow lies around it.
    const auto window = open.window.getScreenBounds();
    const auto underTheBox = alert->getScreenBounds().expanded (24) - window.getPosition();
    const auto root = DefaultRootWindow (display.get());
    double difference = 255.0;

    EXPECT_TRUE (pumpMessagesUntil ([&]
    {
        const auto drawn = open.window.createComponentSnapshot (open.window.getLocalBounds(), true, 1.0f);
        difference = ScreenPictures::meanDifference (ScreenPictures::of (display.get(), root, window), drawn, underTheBox);
        return difference < 1.0;
    }, 30000)) << "the window on the screen differs from its drawing by " << difference;
}

// A named pipe chosen in the panel is refused at once, and the window goes
// on answering: the error box comes and says what the path is.
TEST (UpdaterWindow, ANamedPipeChosenInThePanelIsRefusedAtOnce)
{
    ScratchFolder folder;
    const auto pipe = folder.file ("x.dat");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    OpenWindow open;
    ASSERT_TRUE (open.choose (pipe));
    auto* alert = OpenWindow::alertShown();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Error");
    EXPECT_TRUE (alert->getDescription().contains ("It is a named pipe, not a file.")) << alert->getDescription();
    EXPECT_EQ (open.shown ("path"), pipe.getFullPathName());
}

// The link in the window's free corner shows the About box: the program's
// name and version and its legal notice.
TEST (UpdaterWindow, ItsAboutLinkShowsTheNameTheVersionAndTheLegalNotice)
{
    OpenWindow open;
    auto& link = child<juce::Button> (open.updater, "about");
    EXPECT_EQ (link.getButtonText(), "About Keyflash");
    EXPECT_TRUE (open.updater.getLocalBounds().contains (link.getBounds())) << link.getBounds().toString();

    for (auto* other : open.updater.getChildren())
        EXPECT_TRUE (other == &link || ! other->getBounds().intersects (link.getBounds())) << other->getComponentID();

    link.triggerClick();
    auto* alert = OpenWindow::alertShown();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "About Keyflash");

    const auto text = alert->getDescription();
    EXPECT_TRUE (text.contains (juce::String ("Keyflash ") + KEYFLASH_VERSION + "\n")) << text;

    for (const auto& line : LegalNotice::lines())
        EXPECT_TRUE (text.contains (line)) << line;

    EXPECT_FALSE (text.contains ("typeface")) << "Keyflash embeds none";

    auto* ok = buttonOf (*alert, "OK");
    ASSERT_NE (ok, nullptr);
    ok->triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
}
