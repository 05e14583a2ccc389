#pragma once

#include "shell/Dialogs.h"
#include "shell/DocumentOpener.h"

// What the benchmarks give the main component in place of the desktop's
// dialogs and document viewer: nothing shows, every question gets one answer.
namespace QuietPlatform
{
    class Dialogs final : public ::Dialogs
    {
    public:
        explicit Dialogs (bool answerOk) : ok (answerOk) {}

        int showItemMenu (const std::vector<MenuItem>&, juce::Component&) override                     { return -1; }
        bool askOkCancel (const juce::String&, const juce::String&, Icon) override                     { return ok; }
        void showAlert (const juce::String&, const juce::String&) override                             {}
        std::optional<juce::File> chooseFileToOpen (const juce::String&, const juce::String&) override { return {}; }
        std::optional<juce::File> chooseFileToSave (const juce::String&, const juce::String&) override { return {}; }

    private:
        bool ok;
    };

    class Opener final : public DocumentOpener
    {
    public:
        bool open (const juce::File&, std::function<void()>) override    { return true; }
    };
}
