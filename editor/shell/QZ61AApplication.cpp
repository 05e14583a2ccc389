/*
 * Starts and stops the editor. initialise builds the borderless main window; the window creates
 * the main component, gives it its typeface and the window callbacks, and takes ownership of it
 * before going on the desktop. holdWindowAtItsSize is applied again after every move and after the
 * first paint, and the close button quits only while the main component allows it.
 */
#include "shell/QZ61AApplication.h"

#include "resources/EmbeddedResources.h"
#include "shell/FixedWindowSize.h"
#include "shell/MainComponent.h"

#include <utility>

void QZ61AApplication::initialise (const juce::String&)
{
    // Drops any window already built before making the new one.
    mainWindow.reset();
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void QZ61AApplication::shutdown()
{
    mainWindow.reset();
}

void QZ61AApplication::systemRequestedQuit()
{
    quit();
}

QZ61AApplication::MainWindow::MainWindow (const juce::String& name)
    : DocumentWindow (name, juce::Colours::white, DocumentWindow::minimiseButton | DocumentWindow::closeButton, false)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);

    // The raw pointer is handed to setContentOwned below, so the window deletes it; the window
    // keeps the pointer for getMainComponent.
    content = new MainComponent();

    content->setUiTypeface (juce::Typeface::createSystemTypefaceFor (BinaryData::CantarellRegular_otf,
                                                                      static_cast<size_t> (BinaryData::CantarellRegular_otfSize)));
    content->mainWindow = this;

    // The main component decides whether the close button quits, and moves the window itself,
    // since the window has no title bar.
    content->setCloseAllowed = [this] (bool allowed) { closeAllowed = allowed; };
    content->moveWindow = [this] (int x, int y) { setTopLeftPosition (x, y); };

    setContentOwned (content, true);
    setResizable (false, false);

    // The window system takes the style (no frame, fixed size) when the
    // window is created, so it goes on the desktop once the style is final.
    addToDesktop();
    centreWithSize (getWidth(), getHeight());
    holdWindowAtItsSize (*this);
    setVisible (true);
}

void QZ61AApplication::MainWindow::moved()
{
    DocumentWindow::moved();
    holdWindowAtItsSize (*this);
}

void QZ61AApplication::MainWindow::paintOverChildren (juce::Graphics&)
{
    // exchange makes this run only on the first paint.
    if (! std::exchange (painted, true))
        holdWindowAtItsSize (*this);
}

QZ61AApplication::MainWindow::~MainWindow()
{
    // The owned content is deleted here, while the window is still whole.
    clearContentComponent();
}

void QZ61AApplication::MainWindow::closeButtonPressed()
{
    // While closing is not allowed, the button does nothing.
    if (closeAllowed)
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
