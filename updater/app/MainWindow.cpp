#include "app/MainWindow.h"

#include "app/KeyflashIcon.h"
#include "core/UpdaterTexts.h"
#include "desktop/FixedWindowSize.h"

#include <utility>

namespace keyflash
{

MainWindow::MainWindow (HidDevice& link, Sleeper& sleeper, UpdaterTiming timing)
    : juce::DocumentWindow (texts::defaultCaption,
                            juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                            false)
{
    auto content = std::make_unique<UpdaterComponent> (link, sleeper, timing);
    updater = content.get();
    updater->onTitleChanged = [this] (const juce::String& title) { setName (title); };

    setUsingNativeTitleBar (true);
    setContentOwned (content.release(), true);
    setResizable (false, false);

    // A change of style on the desktop makes the framework show the window at
    // once, before its size is fixed; a window manager decorates it as it
    // finds it then. So it goes on the desktop with its final style, and is
    // shown only with its size hints in place.
    addToDesktop();

    WindowIcon::giveTo (*this, windowIcon);

    centreWithSize (getWidth(), getHeight());
    holdWindowAtItsSize (*this);
}

void MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

void MainWindow::moved()
{
    DocumentWindow::moved();
    holdWindowAtItsSize (*this);
}

void MainWindow::paintOverChildren (juce::Graphics&)
{
    if (! std::exchange (painted, true))
        holdWindowAtItsSize (*this);
}

} // namespace keyflash
