#include "shell/QZ61AApplication.h"

#include "resources/EmbeddedResources.h"
#include "shell/MainComponent.h"

void QZ61AApplication::initialise (const juce::String&)
{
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
    : DocumentWindow (name, juce::Colours::white, DocumentWindow::minimiseButton | DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);

    content = new MainComponent();

    content->setUiTypeface (juce::Typeface::createSystemTypefaceFor (BinaryData::CantarellRegular_otf,
                                                                      static_cast<size_t> (BinaryData::CantarellRegular_otfSize)));
    content->mainWindow = this;

    content->setCloseAllowed = [this] (bool allowed) { closeAllowed = allowed; };
    content->moveWindow = [this] (int x, int y) { setTopLeftPosition (x, y); };

    setContentOwned (content, true);
    setResizable (false, false);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

QZ61AApplication::MainWindow::~MainWindow()
{
    clearContentComponent();
}

void QZ61AApplication::MainWindow::closeButtonPressed()
{
    if (closeAllowed)
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
