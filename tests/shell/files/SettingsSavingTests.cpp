// The saves of the settings file: where each goes, what it remembers, and
// that a failed one changes nothing.
#include "FilePartsTesting.h"

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

using namespace ShellTesting;

namespace
{
    class SettingsSaves : public FilePartsFixture {};
}

// With nothing remembered, Save asks through the chooser with the settings-file filter. After that
// it writes to the chosen file without asking and clears the edited state each time.
TEST_F (SettingsSaves, SaveWithoutARememberedFileAsksThenWritesToTheRememberedOne)
{
    start();
    edit (+5);
    const auto target = files.file ("saved.qz6");

    dialogs->pick (target);
    parts->saving.saveFile();

    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "save:Save File:*.qz6;*.QZ6" });
    EXPECT_EQ (shownMessage(), "Info / Save file completed.");
    EXPECT_FALSE (parts->keeping.hasEdits());
    ASSERT_NE (imageFromFile (target), nullptr);
    EXPECT_TRUE (sameSettings (*imageFromFile (target), current()));

    // The second Save asks nothing.
    edit (+1);
    parts->saving.saveFile();
    EXPECT_TRUE (dialogs->takeAsked().empty());
    EXPECT_TRUE (sameSettings (*imageFromFile (target), current()));
    EXPECT_FALSE (parts->keeping.hasEdits());
}

TEST_F (SettingsSaves, SaveAsKeepsTheRememberedFile)
{
    start();
    // The marker of 12 lets the test confirm later that Save As left the loaded file untouched.
    const auto loaded = settingsFile ("loaded.qz6", 12);
    dialogs->pick (loaded);
    parts->commands.loadFile();

    edit (+2);
    const auto other = files.file ("other.qz6");
    dialogs->pick (other);
    parts->saving.saveFileAs();

    EXPECT_EQ (shownMessage(), "Info / Save file completed.");
    EXPECT_EQ (*parts->saving.getRememberedFile(), loaded);
    EXPECT_TRUE (sameSettings (*imageFromFile (other), current()));
    EXPECT_EQ (marker (*imageFromFile (loaded)), 12);

    // Save still goes to the loaded file.
    edit (+1);
    // Earlier asks are cleared here, so the check below sees only this Save's asks.
    dialogs->takeAsked();
    parts->saving.saveFile();
    EXPECT_TRUE (dialogs->takeAsked().empty());
    EXPECT_TRUE (sameSettings (*imageFromFile (loaded), current()));
}

TEST_F (SettingsSaves, SaveAfterOnlySaveAsOpensTheChooser)
{
    start();
    dialogs->pick (files.file ("as.qz6"));
    parts->saving.saveFileAs();
    EXPECT_FALSE (parts->saving.getRememberedFile().has_value());

    dialogs->pick (files.file ("then.qz6"));
    parts->saving.saveFile();
    // Two asks are expected: Save As's chooser, and then Save's own chooser, because Save As
    // remembered nothing.
    EXPECT_EQ (dialogs->takeAsked().size(), 2u);
    EXPECT_EQ (*parts->saving.getRememberedFile(), files.file ("then.qz6"));
}

// Every successful save also writes the working copy, so the next start
// resumes from what was saved.
TEST_F (SettingsSaves, EverySuccessfulSaveWritesTheWorkingCopy)
{
    start();

    struct Step { const char* what; int delta; std::function<void()> run; };
    // The steps run in order. The second one relies on the first having remembered "first.qz6".
    const Step steps[] = {
        { "save through the chooser", 4, [&] { dialogs->pick (files.file ("first.qz6")); parts->saving.saveFile(); } },
        { "save to the remembered file", 6, [&] { parts->saving.saveFile(); } },
        { "save as", 9, [&] { dialogs->pick (files.file ("copy.qz6")); parts->saving.saveFileAs(); } },
    };

    for (const auto& step : steps)
    {
        edit (step.delta);
        step.run();

        auto copy = imageFromFile (workingCopy());
        ASSERT_NE (copy, nullptr) << step.what;
        EXPECT_TRUE (sameSettings (*copy, current())) << step.what;
    }
}

TEST_F (SettingsSaves, FailedSaveLeavesBothImagesAsTheyWere)
{
    start();
    edit (+7);
    const auto currentBefore = std::make_unique<SettingsImage> (current());
    const auto cleanBefore = std::make_unique<SettingsImage> (clean());

    // Two targets fail: one whose parent folder does not exist, and one that is itself a folder.
    // Each gives its own reason after the path.
    const juce::File targets[] = { files.file ("no-such-folder/x.qz6"), files.folder() };
    const juce::String reasons[] = {
        "\n" + targets[0].getFullPathName() + "\nThe folder " + targets[0].getParentDirectory().getFullPathName() + " does not exist.",
        "\n" + targets[1].getFullPathName() + " is a folder.",
    };

    for (size_t i = 0; i < std::size (targets); ++i)
    {
        const auto& target = targets[i];
        dialogs->pick (target);
        parts->saving.saveFileAs();

        EXPECT_EQ (shownMessage(), "Info / Save file failed." + reasons[i]) << target.getFullPathName();
        // After a failure, both images must stay byte for byte as they were, and the edits must
        // remain unsaved.
        EXPECT_TRUE (sameImage (current(), *currentBefore));
        EXPECT_TRUE (sameImage (clean(), *cleanBefore));
        EXPECT_TRUE (parts->keeping.hasEdits());
    }

    // A failed save through the chooser remembers nothing.
    dialogs->pick (targets[0]);
    parts->saving.saveFile();
    EXPECT_FALSE (parts->saving.getRememberedFile().has_value());
    // No working copy exists after these failures, so a failed save writes none.
    EXPECT_FALSE (workingCopy().exists());
}
