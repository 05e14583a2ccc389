// The program's file choosers on a real display: the framework's own chooser
// box, answered from a timer while it is the modal box, as a user would answer it.
#include "ShellTesting.h"

#include "shell/platform/ChooserNameFocus.h"
#include "shell/platform/FrameworkDialogs.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"

#include <functional>
#include <optional>
#include <vector>

namespace
{
    using ComponentSearch::buttonOf;
    using ComponentSearch::descendant;

    // Runs the steps one after another against the modal box on top, on the
    // message thread while the dialog under test waits; a step is done when
    // it returns true. Once the time is up every modal box is cancelled.
    class ModalSteps final : private juce::Timer
    {
    public:
        using Step = std::function<bool (juce::Component& modal)>;

        explicit ModalSteps (std::vector<Step> toRun)
            : steps (std::move (toRun)), deadline (juce::Time::getMillisecondCounter() + 30000)
        {
            startTimer (10);
        }

        ~ModalSteps() override   { stopTimer(); }

        size_t done() const noexcept   { return next; }

    private:
        void timerCallback() override
        {
            if (juce::Time::getMillisecondCounter() > deadline)
            {
                stopTimer();
                juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
                return;
            }

            if (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr && next < steps.size())
                if (steps[next] (*modal))
                    ++next;
        }

        std::vector<Step> steps;
        size_t next = 0;
        juce::uint32 deadline;
    };

    // The chooser's answer, once the steps have given it.
    std::optional<juce::File> answerOf (const std::function<void (Dialogs::FileChosen)>& ask)
    {
        auto answer = std::make_shared<std::optional<std::optional<juce::File>>>();
        ask ([answer] (std::optional<juce::File> chosen) { *answer = chosen; });
        EXPECT_TRUE (pumpMessagesUntil ([&] { return answer->has_value(); }, 40000)) << "the chooser did not answer";
        return answer->value_or (std::nullopt);
    }

    class FileChooserWindow : public testing::Test
    {
    protected:
        ScratchFolder home { "qz61-chooser-home" };
        ScratchFolder work { "qz61-chooser-work" };
        std::optional<HomeFolder> homeFolder;
        const juce::File startedIn = juce::File::getCurrentWorkingDirectory();

        void SetUp() override
        {
            if (juce::FileChooser::isPlatformDialogAvailable())
                GTEST_SKIP() << "a desktop file dialog (zenity or kdialog) stands in for the framework's box here";

            // The program started from a folder that is not the home folder.
            homeFolder.emplace (home.folder());
            ASSERT_TRUE (work.folder().setAsCurrentWorkingDirectory());
        }

        void TearDown() override
        {
            startedIn.setAsCurrentWorkingDirectory();
        }

        // A step that finds the chooser box, notes the folder it shows, types
        // the name (none: presses Cancel) and presses the box's button.
        static ModalSteps::Step answerChooser (juce::File& shownFolder, const juce::String& name = {})
        {
            return [&shownFolder, name] (juce::Component& modal)
            {
                auto* box = dynamic_cast<juce::FileChooserDialogBox*> (&modal);
                auto* browser = box != nullptr ? descendant<juce::FileBrowserComponent> (*box) : nullptr;

                if (browser == nullptr)
                    return false;

                shownFolder = browser->getRoot();

                if (name.isNotEmpty())
                    browser->setFileName (name);

                auto* button = buttonOf (*box, name.isEmpty() ? "Cancel" : browser->getActionVerb());

                if (button == nullptr || ! button->isEnabled())
                    return false;

                button->triggerClick();
                return true;
            };
        }
    };
}

TEST_F (FileChooserWindow, BothChoosersStartInTheHomeFolder)
{
    for (const bool save : { false, true })
    {
        juce::File shownFolder;
        ModalSteps steps ({ answerChooser (shownFolder) });

        FrameworkDialogs dialogs;
        const auto chosen = answerOf ([&] (Dialogs::FileChosen then)
        {
            if (save)
                dialogs.chooseFileToSave ("Save File", "*.qz6;*.QZ6", std::move (then));
            else
                dialogs.chooseFileToOpen ("Load File", "*.qz6;*.QZ6", std::move (then));
        });

        EXPECT_EQ (steps.done(), 1u) << (save ? "save" : "open");
        EXPECT_FALSE (chosen.has_value());
        EXPECT_EQ (shownFolder.getFullPathName(), home.path()) << (save ? "save" : "open") << " chooser";
    }
}

// A typed name without the pattern's extension is saved with it; when that
// names a file that is already there, the framework's overwrite question
// decides.
TEST_F (FileChooserWindow, ASavedNameGetsThePatternsExtension)
{
    home.file ("taken.qz6").replaceWithText ("kept");

    struct Case
    {
        const char* typed;
        const char* patterns;
        const char* answer;    // to the overwrite question; nullptr: none is asked
        const char* saved;     // nullptr: nothing chosen
    };

    const Case cases[] = {
        { "mysettings", "*.qz6;*.QZ6", nullptr, "mysettings.qz6" },
        { "my.settings", "*.qz6;*.QZ6", nullptr, "my.settings.qz6" },
        { "mysettings.QZ6", "*.qz6;*.QZ6", nullptr, "mysettings.QZ6" },
        { "factory", "*.QZF;*.qzf", nullptr, "factory.QZF" },
        { "taken", "*.qz6;*.QZ6", "Cancel", nullptr },
        { "taken", "*.qz6;*.QZ6", "Overwrite", "taken.qz6" },
    };

    for (const auto& c : cases)
    {
        juce::File shownFolder;
        juce::String question;
        std::vector<ModalSteps::Step> toRun { answerChooser (shownFolder, c.typed) };

        if (c.answer != nullptr)
            toRun.push_back ([&question, answer = juce::String (c.answer)] (juce::Component& modal)
            {
                auto* alert = dynamic_cast<juce::AlertWindow*> (&modal);
                auto* button = alert != nullptr ? buttonOf (*alert, answer) : nullptr;

                if (button == nullptr)
                    return false;

                question = alert->getDescription();
                button->triggerClick();
                return true;
            });

        ModalSteps steps (std::move (toRun));
        FrameworkDialogs dialogs;
        const auto chosen = answerOf ([&] (Dialogs::FileChosen then) { dialogs.chooseFileToSave ("Save File", c.patterns, std::move (then)); });

        EXPECT_EQ (steps.done(), c.answer != nullptr ? 2u : 1u) << c.typed;

        if (c.saved == nullptr)
        {
            EXPECT_FALSE (chosen.has_value()) << c.typed;
        }
        else
        {
            EXPECT_EQ (chosen.value_or (juce::File()).getFullPathName(), home.file (c.saved).getFullPathName()) << c.typed;
        }

        if (c.answer != nullptr)
        {
            EXPECT_TRUE (question.startsWith ("File already exists. There's already a file called: "
                                              + home.file ("taken.qz6").getFullPathName())) << question;
        }

        EXPECT_EQ (home.file ("taken.qz6").loadFileAsString(), "kept");
    }
}

// The save chooser comes up ready for a name: its file-name field has the
// focus, and keys typed on the box's window, as the window system delivers
// them, go there.
TEST_F (FileChooserWindow, TheSaveChoosersNameFieldTakesTheTypedName)
{
    juce::String typedText;
    const auto typeName = [&typedText] (juce::Component& modal)
    {
        auto* box = dynamic_cast<juce::FileChooserDialogBox*> (&modal);
        auto* field = box != nullptr ? ChooserNameFocus::nameFieldOf (*box) : nullptr;
        auto* peer = box != nullptr ? box->getPeer() : nullptr;

        if (field == nullptr || peer == nullptr || ! field->hasKeyboardFocus (false))
            return false;

        for (const auto c : juce::String ("typed"))
            peer->handleKeyPress (juce::KeyPress (static_cast<int> (c), juce::ModifierKeys(), c));

        typedText = field->getText();
        return true;
    };
    const auto pressSave = [] (juce::Component& modal)
    {
        auto* box = dynamic_cast<juce::FileChooserDialogBox*> (&modal);
        auto* button = box != nullptr ? buttonOf (*box, "Save") : nullptr;

        if (button == nullptr || ! button->isEnabled())
            return false;

        button->triggerClick();
        return true;
    };

    ModalSteps steps ({ typeName, pressSave });
    FrameworkDialogs dialogs;
    const auto chosen = answerOf ([&] (Dialogs::FileChosen then) { dialogs.chooseFileToSave ("Save File", "*.qz6;*.QZ6", std::move (then)); });

    EXPECT_EQ (steps.done(), 2u) << "the name field never had the focus";
    EXPECT_EQ (typedText, "typed");
    EXPECT_EQ (chosen.value_or (juce::File()).getFullPathName(), home.file ("typed.qz6").getFullPathName());
}
