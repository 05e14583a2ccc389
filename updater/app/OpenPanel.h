#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace keyflash
{

// The modal file-open panel: the framework's own chooser box, which shows a
// title and a message above the files; one file of the given patterns, no
// folders.
class OpenPanel final
{
public:
    OpenPanel (const juce::String& title, const juce::String& message, const juce::String& patterns,
               const juce::File& startFolder);
    ~OpenPanel();

    // Shows the box centred over the window that holds `owner`; chosen gets
    // the file, or nothing when the panel is left any other way. Not called
    // once the panel is gone.
    void launch (juce::Component& owner, std::function<void (std::optional<juce::File>)> chosen);

    juce::FileChooserDialogBox& getBox() noexcept { return box; }

private:
    // Centred over its owner's window as it is shown, and once more when it
    // is first painted: by then the window manager has placed it, and may
    // have put it elsewhere (its own placement, when it read the window's
    // hints before they held the position).
    class CentredBox final : public juce::FileChooserDialogBox
    {
    public:
        using juce::FileChooserDialogBox::FileChooserDialogBox;

        void centreOver (juce::Component& window);
        void paintOverChildren (juce::Graphics&) override;

    private:
        juce::Component::SafePointer<juce::Component> owner;
        bool placedOnScreen = false;
    };

    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    CentredBox box;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenPanel)
};

} // namespace keyflash
