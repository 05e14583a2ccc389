#pragma once

#include <functional>

#include "LinkNotifier.h"

// The program's notifier: posts the warning to the message thread and shows
// it there with the given function, by default a framework alert box titled "Warning".
class AlertLinkNotifier final : public LinkNotifier
{
public:
    using ShowFunction = std::function<void (const juce::String& title, const juce::String& message)>;

    explicit AlertLinkNotifier (ShowFunction show = {});

    void showWarning (const juce::String& message) override;

private:
    ShowFunction show;
};
