/*
 * Posts warnings to the message thread and shows them there with a replaceable function, by
 * default a framework alert box.
 */
#include "AlertLinkNotifier.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "LinkTexts.h"

namespace
{
    void showAlertBox (const juce::String& title, const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    }
}

AlertLinkNotifier::AlertLinkNotifier (ShowFunction showFunction)
    : show (showFunction ? std::move (showFunction) : ShowFunction (showAlertBox))
{
}

void AlertLinkNotifier::showWarning (const juce::String& message)
{
    // The function is captured by value, so the posted call does not depend on this notifier still
    // existing.
    juce::MessageManager::callAsync ([show = show, message] { show (LinkText::warningTitle, message); });
}
