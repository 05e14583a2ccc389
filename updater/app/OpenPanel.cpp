#include "app/OpenPanel.h"

#include <utility>

namespace keyflash
{
namespace
{
void redrawNow (juce::Component* window)
{
    if (window == nullptr)
        return;

    window->repaint();

    if (auto* peer = window->getPeer())
        peer->performAnyPendingRepaintsNow();
}
} // namespace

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

void OpenPanel::launch (juce::Component& owner, std::function<void (std::optional<juce::File>)> chosen)
{
    // Over the owner's window, not the framework's "active" window: right
    // after a box closes, or while the window manager is slow, there is
    // none, and the box would go to the screen's centre.
    box.centreOver (*owner.getTopLevelComponent());

    // The box is a member: while it lives, so does the browser.
    box.enterModalState (true, juce::ModalCallbackFunction::create (
                                   [safeBox = juce::Component::SafePointer<juce::Component> (&box), this,
                                    window = juce::Component::SafePointer<juce::Component> (owner.getTopLevelComponent()),
                                    chosen = std::move (chosen)] (int result)
                                   {
                                       if (safeBox == nullptr)
                                           return;

                                       // Gone from the screen before what the choice brings up, and
                                       // the window it lay over drawn whole again at once: what the
                                       // choice shows (an error box) must not find the panel's rows there.
                                       safeBox->setVisible (false);
                                       redrawNow (window.getComponent());
                                       const auto file = result != 0 ? browser.getSelectedFile (0) : juce::File();
                                       chosen (file != juce::File() ? std::optional<juce::File> (file) : std::nullopt);
                                   }),
                         false);
}

//==============================================================================
void OpenPanel::CentredBox::centreOver (juce::Component& window)
{
    owner = &window;
    placedOnScreen = false;
    centreWithDefaultSize (&window);
}

void OpenPanel::CentredBox::paintOverChildren (juce::Graphics&)
{
    if (std::exchange (placedOnScreen, true))
        return;

    // Not from inside the paint: moving the window asks for another.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<CentredBox> (this)]
    {
        if (self != nullptr && self->owner != nullptr && self->isVisible())
            self->centreWithDefaultSize (self->owner.getComponent());
    });
}

} // namespace keyflash
