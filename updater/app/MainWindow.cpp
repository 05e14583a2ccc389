#include "app/MainWindow.h"

#include "core/UpdaterTexts.h"

namespace keyflash
{

MainWindow::MainWindow (HidDevice& link, Sleeper& sleeper, UpdaterTiming timing)
    : juce::DocumentWindow (texts::defaultCaption,
                            juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
{
    auto content = std::make_unique<UpdaterComponent> (link, sleeper, timing);
    updater = content.get();
    updater->onTitleChanged = [this] (const juce::String& title) { setName (title); };

    setUsingNativeTitleBar (true);
    setContentOwned (content.release(), true);
    setResizable (false, false);
    centreWithSize (getWidth(), getHeight());
}

void MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

} // namespace keyflash
