#include "shell/app/QZ61AApplication.h"

#include "desktop/DisplayCheck.h"
#include "desktop/FixedWindowSize.h"
#include "desktop/FollowDesktopScale.h"
#include "desktop/LegalNotice.h"
#include "resources/EmbeddedResources.h"
#include "shell/app/CommandLine.h"
#include "shell/app/EmbeddedTypeface.h"
#include "shell/MainComponent.h"
#include "shell/app/MyVersionWindow.h"
#include "shell/app/QuitNotice.h"
#include "store/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

QZ61AApplication::QZ61AApplication (std::function<ShellPlatform()> platformForWindow)
    : makePlatform (std::move (platformForWindow))
{
}

void QZ61AApplication::initialise (const juce::String&)
{
    mainWindow.reset();

    // The framework's own connection, not a second one opened only to see
    // whether it opens.
    if (! DisplayCheck::frameworkDisplayOpened())
    {
        std::fputs (noDisplayMessage (std::getenv ("DISPLAY")).c_str(), stderr);
        setApplicationReturnValue (1);
        quit();
        return;
    }

    // Taken over from the framework before anything can be edited.
    quitSignals = std::make_unique<QuitSignals> ([this] (int signal)
    {
        quitWithoutPrompt (juce::String ("ending on ") + QuitSignals::nameOf (signal));
    });

    displayLoss = std::make_unique<DisplayLossWatch> ([this]
    {
        setApplicationReturnValue (1);
        quitWithoutPrompt ("the connection to the X display was lost");
    });

    // Every window at the desktop's scale.
    FollowDesktopScale::atStart();

    // Before the main component, which gives it the embedded typeface.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    // A field keeps the typeface its font found when its text was first laid
    // out, so the embedded one is the default before the main component makes
    // its fields. The name comes first: the main component setting it again
    // then keeps the typeface.
    if (! isWindows8())
    {
        typeface = makeEmbeddedTypeface();
        lookAndFeel.setDefaultSansSerifTypefaceName (EmbeddedResources::typefaceName);
        lookAndFeel.setDefaultSansSerifTypeface (typeface);
    }

    mainWindow = std::make_unique<MainWindow> (getApplicationName(),
                                               makePlatform != nullptr ? makePlatform() : ShellPlatform::forProgram(),
                                               typeface);

    // The command line was read before the framework started; only a file is left of it.
    std::vector<std::string> arguments;

    for (const auto& argument : getCommandLineParameterArray())
        arguments.push_back (argument.toStdString());

    if (const auto file = settingsFileNamed (arguments))
        mainWindow->getMainComponent().loadWhenStarted (juce::File::getCurrentWorkingDirectory().getChildFile (*file));
}

void QZ61AApplication::shutdown()
{
    mainWindow.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void QZ61AApplication::systemRequestedQuit()
{
    quitWithoutPrompt ("the system asked it to quit");
}

void QZ61AApplication::quitWithoutPrompt (const juce::String& why)
{
    if (std::exchange (quittingWithoutPrompt, true))
        return;

    if (mainWindow != nullptr)
    {
        const auto kept = mainWindow->getMainComponent().keepEditsForNextStart();
        std::fputs (quitNotice (getApplicationName(), why, kept, DataFolder::workingCopy()).toRawUTF8(), stderr);
        std::fflush (stderr);
    }

    quit();
}

QZ61AApplication::MainWindow::MainWindow (const juce::String& name, ShellPlatform platform, juce::Typeface::Ptr typeface)
    : DocumentWindow (name, juce::Colours::white, DocumentWindow::minimiseButton | DocumentWindow::closeButton, false),
      screen (ScreenFit::forWindow ({ MainComponent::width, MainComponent::height }))
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);

    content = new MainComponent (std::move (platform));

    content->setUiTypeface (typeface != nullptr ? typeface : makeEmbeddedTypeface());
    content->mainWindow = this;

    content->setCloseAllowed = [this] (bool allowed) { closeAllowed = allowed; };
    content->showAbout = [this] { showAbout(); };
    content->moveWindow = [this] (int x, int y) { setTopLeftPosition (x, y); };
    content->quitApplication = []
    {
        // The edits are kept, or the user let them go.
        if (juce::JUCEApplicationBase::getInstance() != nullptr)
            juce::JUCEApplicationBase::quit();
    };

    setContentOwned (content, true);
    setResizable (false, false);

    // The window system takes the style (no frame, fixed size) when the
    // window is created, so it goes on the desktop once the style is final.
    addToDesktop();

    if (screen.workArea.isEmpty())
        centreWithSize (getWidth(), getHeight());
    else
        setTopLeftPosition (screen.centredTopLeft (getLocalBounds()));

    if (const auto notice = screen.notice ("qz61-editor", getLocalBounds()); ! notice.empty())
        std::fputs (notice.c_str(), stderr);

    holdWindowAtItsSize (*this);
    setVisible (true);
}

float QZ61AApplication::MainWindow::getDesktopScaleFactor() const
{
    return juce::Desktop::getInstance().getGlobalScaleFactor() * (float) screen.fit.factor;
}

void QZ61AApplication::MainWindow::moved()
{
    DocumentWindow::moved();
    holdWindowAtItsSize (*this);
}

// Called as the window is shown, and when it is raised. The framework would
// paint the first frame at its next frame tick, up to a frame later; it is
// painted at once instead. Where the window system has not shown the window
// yet, the framework paints it again when the window is exposed.
void QZ61AApplication::MainWindow::broughtToFront()
{
    DocumentWindow::broughtToFront();

    if (auto* peer = getPeer(); peer != nullptr && ! painted)
        peer->performAnyPendingRepaintsNow();
}

void QZ61AApplication::MainWindow::paintOverChildren (juce::Graphics&)
{
    if (std::exchange (painted, true))
        return;

    holdWindowAtItsSize (*this);

    // After the first frame, which it would only hold up.
    juce::MessageManager::callAsync ([window = juce::Component::SafePointer<MainWindow> (this)]
    {
        // The window system's icon, not the framework's title bar's, which is hidden.
        if (window != nullptr)
            WindowIcon::giveTo (*window, EmbeddedResources::windowIcon);
    });
}

QZ61AApplication::MainWindow::~MainWindow()
{
    versionWindow.reset();
    aboutBackdrop.reset();
    clearContentComponent();
}

void QZ61AApplication::MainWindow::closeButtonPressed()
{
    if (closeAllowed)
        content->closeFromDesktop();
}

void QZ61AApplication::MainWindow::showAbout()
{
    aboutBackdrop = std::make_unique<juce::Component>();
    versionWindow = std::make_unique<MyVersionWindow>();

    auto* application = juce::JUCEApplicationBase::getInstance();
    versionWindow->lines.add (applicationName);
    versionWindow->lines.add ("Version " + (application != nullptr ? application->getApplicationVersion()
                                                                    : juce::String (applicationVersion)));
    versionWindow->notice = LegalNotice::lines (EmbeddedResources::typefaceName);

    const auto width = getWidth();
    const auto height = getHeight();
    aboutBackdrop->setBounds (0, 0, width, height);
    versionWindow->setBounds (width / 2 - MyVersionWindow::width / 2, height / 2 - MyVersionWindow::height / 2,
                              MyVersionWindow::width, MyVersionWindow::height);

    versionWindow->closeCallback = [this] { content->removeChildComponent (aboutBackdrop.get()); };

    aboutBackdrop->addAndMakeVisible (*versionWindow);
    content->addAndMakeVisible (*aboutBackdrop);
    aboutFocus.keepOn (versionWindow.get());
}
