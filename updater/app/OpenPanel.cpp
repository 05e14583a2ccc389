#include "app/OpenPanel.h"

namespace keyflash
{

OpenPanel::OpenPanel (const juce::String& title, const juce::String& message, const juce::String& patterns,
                      const juce::File& startFolder)
    : filter (patterns, {}, {}),
      browser (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
               startFolder, &filter, nullptr),
      box (title, message, browser, false, browser.findColour (juce::AlertWindow::backgroundColourId))
{
}

OpenPanel::~OpenPanel()
{
    box.exitModalState (0);
}

void OpenPanel::launch (std::function<void (std::optional<juce::File>)> chosen)
{
    box.centreWithDefaultSize (nullptr);

    // The box is a member: while it lives, so does the browser.
    box.enterModalState (true, juce::ModalCallbackFunction::create (
                                   [safeBox = juce::Component::SafePointer<juce::Component> (&box), this,
                                    chosen = std::move (chosen)] (int result)
                                   {
                                       if (safeBox == nullptr)
                                           return;

                                       // Gone from the screen before what the choice brings up.
                                       safeBox->setVisible (false);
                                       const auto file = result != 0 ? browser.getSelectedFile (0) : juce::File();
                                       chosen (file != juce::File() ? std::optional<juce::File> (file) : std::nullopt);
                                   }),
                         false);
}

} // namespace keyflash
