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

    // Shows the box; chosen gets the file, or nothing when the panel is left
    // any other way. Not called once the panel is gone.
    void launch (std::function<void (std::optional<juce::File>)> chosen);

    juce::FileChooserDialogBox& getBox() noexcept { return box; }

private:
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    juce::FileChooserDialogBox box;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenPanel)
};

} // namespace keyflash
