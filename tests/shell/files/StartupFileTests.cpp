// The settings file named on the command line: loaded as File > Load loads a
// chosen file, with its message, once the start's own problems are told and
// answered.
#include "FilePartsTesting.h"

#include "SyntheticMouse.h"
#include "shell/overlay/MyWindow.h"
#include "support/MessageLoop.h"

using namespace ShellTesting;

namespace
{
    class StartupFile : public FilePartsFixture
    {
    protected:
        juce::File dataFolder() const   { return dataHome.folder().getChildFile ("qz61"); }

        // A start on a working copy whose marker is that value.
        void startOnWorkingCopy (int markerValue)
        {
            start();
            current().bank.multis[30].zones[2].bytes[50] = static_cast<uint8_t> (markerValue);
            ASSERT_TRUE (parts->keeping.saveTempConfig());
            start();
            ASSERT_EQ (marker (current()), markerValue);
        }

        void pressOk()
        {
            auto& ok = overlays->current()->getContent()->getOkButton();
            ok.mouseDown (SyntheticMouse::at (ok, { 5.0f, 5.0f }));
        }
    };
}

// A working copy with edits that no settings file holds: the load asks
// first, as File > Load does, and a Cancel keeps the edits.
TEST_F (StartupFile, IsLoadedAsLoadLoadsAChosenFile)
{
    const juce::String question = "choice:Info:Would you like to save the edited Multi and Global settings? | Save|Discard|Cancel";

    for (const auto* answer : { "Discard", "Cancel" })
    {
        SCOPED_TRACE (answer);
        const bool loads = juce::String (answer) == "Discard";
        startOnWorkingCopy (7);
        const auto file = settingsFile ("named.qz6", 91);

        const auto shownBefore = loadedShown;
        dialogs->press (answer);
        parts->recovery.loadAtStart (file);
        EXPECT_EQ (marker (current()), 7) << "loaded before the start's problems were told";
        parts->recovery.tellStartupProblems();

        EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { question }) << "no chooser for a named file";

        if (loads)
        {
            EXPECT_EQ (shownMessage(), "Info / Load file completed.");
            EXPECT_EQ (marker (current()), 91);
            EXPECT_EQ (loadedShown, shownBefore + 1);
            EXPECT_FALSE (parts->keeping.hasEdits());
            ASSERT_TRUE (parts->saving.getRememberedFile().has_value());
            EXPECT_EQ (*parts->saving.getRememberedFile(), file);
            EXPECT_EQ (marker (*imageFromFile (workingCopy())), 91);
        }
        else
        {
            EXPECT_EQ (marker (current()), 7);
            EXPECT_EQ (loadedShown, shownBefore);
            EXPECT_TRUE (parts->keeping.hasEdits());
            EXPECT_FALSE (parts->saving.getRememberedFile().has_value());
            EXPECT_EQ (marker (*imageFromFile (workingCopy())), 7);
        }
    }
}

TEST_F (StartupFile, ARefusedFileIsToldAndTheWorkingCopyStays)
{
    startOnWorkingCopy (7);
    const auto file = files.file ("short.qz6");
    file.replaceWithText ("not a settings file");

    dialogs->press ("Discard");
    parts->recovery.loadAtStart (file);
    parts->recovery.tellStartupProblems();

    EXPECT_EQ (shownMessage(), "Info / Load file failed.\n" + file.getFullPathName()
                               + "\nThe file is shorter than 1052672 bytes: it is not a whole settings file.");
    EXPECT_EQ (marker (current()), 7);
    EXPECT_EQ (marker (*imageFromFile (workingCopy())), 7);
    EXPECT_FALSE (parts->saving.getRememberedFile().has_value());
}

// The start's warning is not replaced by the load's message: the file is
// loaded once the user has closed it.
TEST_F (StartupFile, WaitsForTheStartsWarningToBeClosed)
{
    dataFolder().replaceWithText ("x");
    start();
    const auto file = settingsFile ("named.qz6", 91);

    parts->recovery.loadAtStart (file);
    parts->recovery.tellStartupProblems();
    ASSERT_TRUE (shownMessage().startsWith ("Warning / The editor cannot keep its files in ")) << shownMessage();
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_NE (marker (current()), 91);

    pressOk();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return shownMessage() == "Info / Load file completed."; })) << shownMessage();
    EXPECT_EQ (marker (current()), 91);
}

// After the question about a damaged working copy, whichever the answer.
TEST_F (StartupFile, FollowsTheAnswerAboutADamagedWorkingCopy)
{
    for (const auto* answer : { "Recover", "Factory Settings" })
    {
        SCOPED_TRACE (answer);
        ASSERT_TRUE (DataFolder::ensureExists());
        ASSERT_TRUE (workingCopy().replaceWithText ("damaged"));
        ASSERT_TRUE (saveSettingsFile (*builtInImage(), workingCopy().getFullPathName()));
        {
            // One multi's tag damaged: the rest is whole and can be recovered.
            juce::FileOutputStream out (workingCopy());
            ASSERT_TRUE (out.openedOk());
            out.setPosition (GlobalBlock::size + 50 * MultiBlock::size);
            out.write ("m", 1);
        }

        start();
        ASSERT_TRUE (parts->recovery.getStartupReport().refused());
        const auto file = settingsFile ("named.qz6", 91);

        dialogs->press (answer);
        parts->recovery.loadAtStart (file);
        parts->recovery.tellStartupProblems();

        const auto asked = dialogs->takeAsked();
        ASSERT_EQ (asked.size(), 1u);
        EXPECT_TRUE (asked.front().startsWith ("choice:Warning:The working copy of the settings failed its checks.")) << asked.front();
        EXPECT_EQ (shownMessage(), "Info / Load file completed.");
        EXPECT_EQ (marker (current()), 91);
    }
}
