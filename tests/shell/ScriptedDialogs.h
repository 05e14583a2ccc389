#pragma once

#include <gtest/gtest.h>

#include "controls/CustomImageButton.h"
#include "shell/platform/Dialogs.h"
#include "shell/platform/DocumentOpener.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The dialogs as a script: each call takes the next scripted answer of its
// kind, records what was asked and answers before it returns. A call with no
// answer left fails the test and answers as the user's Escape would, and so
// does a menu choice of a disabled item. Alerts need no answer.
class ScriptedDialogs : public Dialogs
{
public:
    struct Asked
    {
        juce::String kind;       // "menu", "prompt", "choice", "alert", "open", "save"
        juce::String title;      // the prompt's, alert's or chooser's title; the menu's button text
        juce::String detail;     // the prompt's, choice's or alert's message, the chooser's patterns, the
                                 // menu's items with the disabled ones in brackets; a choice's buttons
                                 // follow its message after " | "
        Icon icon = Icon::none;  // the prompt's
        juce::String shortcuts {};  // the menu's shortcut texts, one per item, "|" between them
    };

    ~ScriptedDialogs() override
    {
        EXPECT_TRUE (menuChoices.empty()) << "menu choices left over";
        EXPECT_TRUE (answers.empty()) << "prompt answers left over";
        EXPECT_TRUE (files.empty()) << "chooser answers left over";
        EXPECT_TRUE (buttons.empty()) << "choice answers left over";
    }

    ScriptedDialogs& choose (int item)                           { menuChoices.push_back (item); return *this; }
    ScriptedDialogs& answer (bool ok)                            { answers.push_back (ok); return *this; }
    ScriptedDialogs& pick (const juce::File& file)               { files.push_back (file); return *this; }
    ScriptedDialogs& cancelChooser()                             { files.push_back (std::nullopt); return *this; }
    // The button pressed in the next choice, by its text.
    ScriptedDialogs& press (const juce::String& button)          { buttons.push_back (button); return *this; }

    void showItemMenu (const std::vector<MenuItem>& items, juce::Component& attachedTo, Chosen then) override
    {
        then (chosenItem (items, attachedTo));
    }

    void showAlert (const juce::String& title, const juce::String& message) override
    {
        asked.push_back ({ "alert", title, message });
    }

    // The alerts shown so far, as "title:message".
    juce::StringArray alerts() const
    {
        juce::StringArray shown;

        for (const auto& a : asked)
            if (a.kind == "alert")
                shown.add (a.title + ":" + a.detail);

        return shown;
    }

    using Dialogs::askOkCancel;

    void askOkCancel (const juce::String& title, const juce::String& message, Icon icon, Answered then) override
    {
        then (answerTo (title, message, icon));
    }

    using Dialogs::askChoice;

    void askChoice (const juce::String& title, const juce::String& message, const juce::StringArray& shown, Icon icon,
                    Chosen then) override
    {
        asked.push_back ({ "choice", title, message + " | " + shown.joinIntoString ("|"), icon });

        if (buttons.empty())
        {
            ADD_FAILURE() << "unexpected choice: " << message;
            return then (shown.size() - 1);
        }

        const auto button = buttons.front();
        buttons.pop_front();
        const auto index = shown.indexOf (button);

        if (index < 0)
        {
            ADD_FAILURE() << "no button " << button << " in " << shown.joinIntoString ("|");
            return then (shown.size() - 1);
        }

        then (index);
    }

    void chooseFileToOpen (const juce::String& title, const juce::String& patterns, FileChosen then) override
    {
        then (nextFile ("open", title, patterns));
    }

    void chooseFileToSave (const juce::String& title, const juce::String& patterns, FileChosen then) override
    {
        then (nextFile ("save", title, patterns));
    }

    std::vector<Asked> asked;

    // Everything asked since the last call, as "kind:title:detail" lines.
    std::vector<juce::String> takeAsked()
    {
        std::vector<juce::String> lines;

        for (const auto& a : asked)
            lines.push_back (a.kind + ":" + a.title + ":" + a.detail);

        asked.clear();
        return lines;
    }

    bool exhausted() const { return menuChoices.empty() && answers.empty() && files.empty() && buttons.empty(); }

private:
    int chosenItem (const std::vector<MenuItem>& items, juce::Component& attachedTo)
    {
        juce::String button;

        if (auto* b = dynamic_cast<CustomImageButton*> (&attachedTo))
            button = b->getText();

        juce::StringArray shown, shortcuts;

        for (const auto& item : items)
        {
            shown.add (item.enabled ? item.text : "[" + item.text + "]");
            shortcuts.add (item.shortcut);
        }

        asked.push_back ({ "menu", button, shown.joinIntoString ("|"), Icon::none, shortcuts.joinIntoString ("|") });

        if (menuChoices.empty())
        {
            ADD_FAILURE() << "unexpected menu: " << shown.joinIntoString ("|");
            return -1;
        }

        const auto item = menuChoices.front();
        menuChoices.pop_front();

        if (item >= 0 && (item >= static_cast<int> (items.size()) || ! items[static_cast<size_t> (item)].enabled))
        {
            ADD_FAILURE() << "item " << item << " cannot be chosen in " << shown.joinIntoString ("|");
            return -1;
        }

        return item;
    }

    bool answerTo (const juce::String& title, const juce::String& message, Icon icon)
    {
        asked.push_back ({ "prompt", title, message, icon });

        if (answers.empty())
        {
            ADD_FAILURE() << "unexpected prompt: " << message;
            return false;
        }

        const auto ok = answers.front();
        answers.pop_front();
        return ok;
    }

    std::optional<juce::File> nextFile (const juce::String& kind, const juce::String& title, const juce::String& patterns)
    {
        asked.push_back ({ kind, title, patterns });

        if (files.empty())
        {
            ADD_FAILURE() << "unexpected chooser: " << title;
            return std::nullopt;
        }

        auto file = files.front();
        files.pop_front();
        return file;
    }

    std::deque<int> menuChoices;
    std::deque<bool> answers;
    std::deque<std::optional<juce::File>> files;
    std::deque<juce::String> buttons;
};

// Records the documents it was asked to open and keeps each one's report of
// a later failure for the test to call.
class RecordingOpener : public DocumentOpener
{
public:
    bool open (const juce::File& document, std::function<void()> failedLater) override
    {
        opened.push_back (document);
        laterFailures.push_back (std::move (failedLater));
        return viewerStarts;
    }

    // What open answers.
    bool viewerStarts = true;
    std::vector<juce::File> opened;
    std::vector<std::function<void()>> laterFailures;
};
