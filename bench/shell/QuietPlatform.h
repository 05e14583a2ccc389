#pragma once

#include "shell/platform/Dialogs.h"
#include "shell/platform/DocumentOpener.h"

// What the benchmarks give the main component in place of the desktop's
// dialogs and document viewer: nothing shows, every question gets one answer.
namespace QuietPlatform
{
    class Dialogs final : public ::Dialogs
    {
    public:
        explicit Dialogs (bool answerOk) : ok (answerOk) {}

        // The next menu answers nextMenuItem once, then menus are dismissed again.
        int nextMenuItem = -1;
        void showItemMenu (const std::vector<MenuItem>&, juce::Component&, Chosen then) override                 { then (std::exchange (nextMenuItem, -1)); }
        void askOkCancel (const juce::String&, const juce::String&, Icon, Answered then) override                { then (ok); }
        void askChoice (const juce::String&, const juce::String&, const juce::StringArray& buttons, Icon, Chosen then) override { then (buttons.size() - 1); }
        void showAlert (const juce::String&, const juce::String&) override                                       {}
        void chooseFileToOpen (const juce::String&, const juce::String&, FileChosen then) override               { then ({}); }
        void chooseFileToSave (const juce::String&, const juce::String&, FileChosen then) override               { then ({}); }

    private:
        bool ok;
    };

    class Opener final : public DocumentOpener
    {
    public:
        bool open (const juce::File&, std::function<void()>) override    { return true; }
    };
}
