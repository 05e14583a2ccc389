// The way out: what counts as an edit, the exit prompt's answers and the
// working copy each of them leaves for the next start.
#include "FilePartsTesting.h"

#include <memory>
#include <vector>

using namespace ShellTesting;

namespace
{
    class ExitPrompt : public FilePartsFixture {};
}

TEST_F (ExitPrompt, ExitWithoutEditsAsksNothingAndWritesNothing)
{
    start();
    parts->keeping.confirmExit();
    parts->keeping.keepEditsForNextStart();

    EXPECT_TRUE (dialogs->takeAsked().empty());
    EXPECT_FALSE (workingCopy().exists());
}

// Two edits that leave the byte sum equal are still edits.
TEST_F (ExitPrompt, EditsThatCancelInTheByteSumAreAskedAbout)
{
    // Both bytes away from the ends of their range, so that neither change wraps.
    auto saved = builtInImage();
    saved->bank.multis[20].zones[1].bytes[40] = 100;
    saved->bank.multis[21].zones[1].bytes[41] = 100;
    ASSERT_TRUE (DataFolder::ensureExists());
    ASSERT_TRUE (saveSettingsFile (*saved, workingCopy().getFullPathName()));

    start();
    edit (+1, 20, 40);
    edit (-1, 21, 41);
    ASSERT_EQ (byteSum (current()), byteSum (clean()));

    dialogs->answer (false);
    parts->keeping.confirmExit();

    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> {
        "prompt:Info:Would you like to save the edited Multi and Global settings?" });
    auto copy = imageFromFile (workingCopy());
    ASSERT_NE (copy, nullptr);
    EXPECT_TRUE (sameSettings (*copy, current()));
}

TEST_F (ExitPrompt, AStaleChecksumAloneIsNoEdit)
{
    start();
    current().bank.multis[40].head[BlockHeader::checksum] ^= 0x55;
    current().global.bytes[BlockHeader::checksum] ^= 0x01;

    EXPECT_FALSE (parts->keeping.hasEdits());
}

TEST_F (ExitPrompt, ExitPromptCancelStillWritesTheWorkingCopy)
{
    start();
    edit (+2);

    dialogs->answer (false);
    parts->keeping.confirmExit();

    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), current()));
    EXPECT_TRUE (parts->keeping.hasEdits());
}

TEST_F (ExitPrompt, ExitPromptOkSavesThroughTheChooserOrToTheRememberedFile)
{
    start();
    edit (+2);
    const auto target = files.file ("on-exit.qz6");

    dialogs->answer (true).pick (target);
    parts->keeping.confirmExit();

    EXPECT_TRUE (sameSettings (*imageFromFile (target), current()));
    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), current()));
    EXPECT_FALSE (parts->keeping.hasEdits());

    edit (+1);
    dialogs->answer (true);
    parts->keeping.confirmExit();
    EXPECT_TRUE (sameSettings (*imageFromFile (target), current()));
}

TEST_F (ExitPrompt, ExitPromptOkWithACancelledChooserStillWritesTheWorkingCopy)
{
    start();
    edit (+3);

    dialogs->answer (true).cancelChooser();
    parts->keeping.confirmExit();

    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), current()));
}

// A quit from the system asks nothing but keeps the edits for the next start.
TEST_F (ExitPrompt, SystemQuitKeepsEditsInTheWorkingCopy)
{
    start();
    edit (+8);

    EXPECT_TRUE (quitWithoutPrompt().result.wasOk());

    EXPECT_TRUE (dialogs->takeAsked().empty());
    EXPECT_EQ (quitCalls, 1);
    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), current()));

    // The next start resumes from it, and the edits, in no settings file yet,
    // are still offered for saving.
    const auto saved = std::make_unique<SettingsImage> (current());
    start();
    EXPECT_TRUE (sameSettings (current(), *saved));
    EXPECT_TRUE (parts->keeping.hasEdits());

    // Saved to a file: the start after that has nothing to offer.
    dialogs->pick (files.file ("kept.qz6"));
    parts->saving.saveFile();
    EXPECT_FALSE (parts->keeping.hasEdits());
    start();
    EXPECT_TRUE (sameSettings (current(), *saved));
    EXPECT_FALSE (parts->keeping.hasEdits());
}
