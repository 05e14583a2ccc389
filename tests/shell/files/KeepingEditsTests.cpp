// Edits that the disk refuses: the exit waits for the user's word, a
// damaged working copy is kept and what of it is whole can be taken back.
#include "FilePartsTesting.h"

#include "shell/overlay/MyWindow.h"
#include "store/AtomicFile.h"
#include "store/DataFolderLock.h"
#include "store/WorkingCopy.h"
#include "support/MessageLoop.h"

#include <algorithm>
#include <sys/stat.h>

using namespace ShellTesting;

namespace
{
    const char* const unkeptQuestion = "The edited settings could not be kept for the next start.";
    const char* const unkeptButtons = " | Save As|Quit Anyway|Stay";

    class KeepingEdits : public FilePartsFixture
    {
    protected:
        juce::File dataFolder() const   { return dataHome.folder().getChildFile ("qz61"); }

        // The ways the working copy cannot be written, whoever runs the
        // test, and the system's reason as told.
        struct Breakage
        {
            const char* what;
            std::function<void (KeepingEdits&)> breakIt;
            juce::String because;
        };

        std::vector<Breakage> breakages()
        {
            const auto folder = dataFolder().getFullPathName();
            const auto copy = dataFolder().getChildFile ("Temp_Config").getFullPathName();

            return {
                { "a file where the data folder should be",
                  [] (KeepingEdits& t) { t.dataFolder().deleteRecursively(); t.dataFolder().replaceWithText ("x"); },
                  folder + " is a file, not a folder." },
                { "a write-protected working copy",
                  [] (KeepingEdits& t)
                  {
                      ASSERT_TRUE (t.parts->keeping.saveTempConfig());
                      ::chmod (t.workingCopy().getFullPathName().toRawUTF8(), 0444);
                  },
                  "The file is write-protected: " + copy },
            };
        }

        // The question, with the working copy named unless the reason names it.
        juce::String choiceAsked (const juce::String& because) const
        {
            const auto copy = workingCopy().getFullPathName();
            const auto reason = because.contains (copy) ? "\n" + because : "\n" + copy + "\n" + because;

            return juce::String ("choice:Warning:") + unkeptQuestion + reason
                 + "\nSave them to a settings file, quit without them, or stay." + unkeptButtons;
        }
    };
}

TEST_F (KeepingEdits, AnExitWhoseEditsCannotBeKeptWaitsForTheUsersWord)
{
    // The exit prompt's ways to the working copy: Cancel, and OK with the
    // save chooser left. The desktop's close and the title strip's close
    // button both come here.
    struct Way { const char* what; std::function<void()> answer; std::vector<juce::String> asked; };
    const juce::String prompt = "prompt:Info:Would you like to save the edited Multi and Global settings?";
    const Way ways[] = {
        { "Cancel on the exit prompt", [this] { dialogs->answer (false); }, { prompt } },
        { "OK, the chooser left", [this] { dialogs->answer (true).cancelChooser(); }, { prompt, "save:Save File:*.qz6;*.QZ6" } },
    };

    for (const auto& breakage : breakages())
        for (const auto& way : ways)
        {
            SCOPED_TRACE (juce::String (breakage.what) + ", " + way.what);
            // The way's own answers first, then those to the question.
            const auto close = [&] (const std::function<void()>& answerTheQuestion)
            {
                way.answer();
                answerTheQuestion();
                parts->keeping.confirmExit ([this] { ++quitCalls; });
            };
            quitCalls = 0;
            dataHome.folder().getChildFile ("qz61").deleteRecursively();
            start();
            breakage.breakIt (*this);
            edit (+5);

            auto expected = way.asked;
            expected.push_back (choiceAsked (breakage.because));

            // Stay: nothing quits, the edit is still there.
            close ([&] { dialogs->press ("Stay"); });
            EXPECT_EQ (dialogs->takeAsked(), expected);
            EXPECT_EQ (quitCalls, 0);
            EXPECT_TRUE (parts->keeping.hasEdits());

            // Save As to a place that refuses: its message stays on show, nothing quits.
            close ([&] { dialogs->press ("Save As").pick (files.file ("no-such-folder/x.qz6")); });
            EXPECT_EQ (quitCalls, 0);
            EXPECT_TRUE (shownMessage().startsWith ("Info / Save file failed.\n")) << shownMessage();

            // Save As to a good place: the edit is in the user's file, then it quits.
            const auto kept = files.file (juce::String (way.what).removeCharacters (" ',") + ".qz6");
            close ([&] { dialogs->press ("Save As").pick (kept); });
            EXPECT_EQ (quitCalls, 1);
            ASSERT_NE (imageFromFile (kept), nullptr);
            EXPECT_TRUE (sameSettings (*imageFromFile (kept), current()));

            // Quit Anyway: the user's word.
            edit (+1);
            close ([&] { dialogs->press ("Quit Anyway"); });
            EXPECT_EQ (quitCalls, 2);
            dialogs->takeAsked();

            ::chmod (workingCopy().getFullPathName().toRawUTF8(), 0644);
        }
}

// A signal or the display's end asks nothing, for nobody may be there: what
// can be kept is kept, and why the rest is not is the system's reason.
TEST_F (KeepingEdits, AnEndWithoutAPromptAsksNothingAndGivesTheReason)
{
    for (const auto& breakage : breakages())
    {
        SCOPED_TRACE (breakage.what);
        dataHome.folder().getChildFile ("qz61").deleteRecursively();
        start();
        breakage.breakIt (*this);
        edit (+5);

        const auto kept = quitWithoutPrompt();
        EXPECT_TRUE (kept.anyEdits);
        EXPECT_EQ (kept.result.getErrorMessage(), breakage.because);
        EXPECT_TRUE (dialogs->takeAsked().empty());
        EXPECT_EQ (quitCalls, 1);
        quitCalls = 0;

        ::chmod (workingCopy().getFullPathName().toRawUTF8(), 0644);
    }
}

TEST_F (KeepingEdits, ASaveThatFailsOnTheWayOutKeepsTheEditorOpenWithItsMessage)
{
    ScratchFolder gone ("qz61-gone");
    const auto file = gone.file ("mine.qz6");
    ASSERT_TRUE (saveSettingsFile (*builtInImage(), file.getFullPathName()));

    start();
    dialogs->pick (file);
    parts->commands.loadFile();
    edit (+4);
    gone.folder().deleteRecursively();
    dialogs->takeAsked();

    dialogs->answer (true);
    parts->keeping.confirmExit ([this] { ++quitCalls; });

    EXPECT_EQ (quitCalls, 0);
    EXPECT_EQ (shownMessage(), "Info / Save file failed.\n" + file.getFullPathName() + "\nThe folder "
                               + gone.folder().getFullPathName() + " does not exist.");
    EXPECT_TRUE (parts->keeping.hasEdits());
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> {
        "prompt:Info:Would you like to save the edited Multi and Global settings?" });
}

TEST_F (KeepingEdits, AnUnwritableDataFolderIsToldOnceAtStartAndViewHelpSaysWhy)
{
    dataFolder().replaceWithText ("x");
    start();

    const auto expected = "Warning / The editor cannot keep its files in " + dataFolder().getFullPathName() + ".\n"
                        + dataFolder().getFullPathName() + " is a file, not a folder.\n"
                        + "Edits last only until the editor closes: save them to a settings file.";
    parts->recovery.tellStartupProblems();
    EXPECT_EQ (shownMessage(), expected);

    parts->help.viewHelp();
    EXPECT_EQ (shownMessage(), "Info / The manual could not be opened:\n" + DataFolder::manual().getFullPathName() + "\n"
                               + dataFolder().getFullPathName() + " is a file, not a folder.");

    // Once: the start's message does not come back.
    parts->recovery.tellStartupProblems();
    EXPECT_TRUE (shownMessage().startsWith ("Info / The manual"));
}

namespace
{
    // Blocks of a settings file as bytes.
    size_t multiAtOffset (int m)   { return GlobalBlock::size + static_cast<size_t> (m) * MultiBlock::size; }
}

TEST_F (KeepingEdits, ADamagedWorkingCopyIsKeptToldAndWhatIsWholeComesBack)
{
    auto saved = builtInImage();
    saved->global.bytes[17] = 9;
    for (int m = 0; m < MultiBank::capacity; ++m)
        saved->bank.multis[m].zones[1].bytes[40] = 7;
    markClean (*saved);

    struct Damage
    {
        const char* what;
        std::function<void (juce::MemoryBlock&)> damage;
        juce::String refused;
        bool global;
        std::vector<int> wholeMultis;
        juce::String told;
    };

    std::vector<int> firstMultis, allBut50;
    for (int m = 0; m < 72; ++m) firstMultis.push_back (m);
    for (int m = 0; m < 128; ++m) if (m != 50) allBut50.push_back (m);

    const Damage cases[] = {
        { "cut at 600,000 bytes", [] (juce::MemoryBlock& b) { b.setSize (600000); },
          "The file is shorter than 1052672 bytes: it is not a whole settings file.", true, firstMultis,
          "Still whole in it: the global settings and 72 multis. Recover takes them back." },
        { "a multi's tag damaged", [] (juce::MemoryBlock& b) { static_cast<char*> (b.getData())[multiAtOffset (50)] = 'm'; },
          "The file does not hold settings of this keyboard.", true, allBut50,
          "Still whole in it: the global settings and 127 multis. Recover takes them back." },
        { "empty", [] (juce::MemoryBlock& b) { b.setSize (0); },
          "The file is shorter than 1052672 bytes: it is not a whole settings file.", false, {},
          "Nothing of it can be taken back: no block in it is whole." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        dataFolder().deleteRecursively();
        ASSERT_TRUE (DataFolder::ensureExists());
        ASSERT_TRUE (saveSettingsFile (*std::make_unique<SettingsImage> (*saved), workingCopy().getFullPathName()));
        juce::MemoryBlock bytes;
        workingCopy().loadFileAsData (bytes);
        c.damage (bytes);
        // Written as it stands: the framework's own write removes an empty file.
        {
            juce::FileOutputStream out (workingCopy());
            ASSERT_TRUE (out.openedOk());
            out.setPosition (0);
            out.truncate();
            out.write (bytes.getData(), bytes.getSize());
        }
        ASSERT_EQ (workingCopy().getSize(), static_cast<juce::int64> (bytes.getSize()));
        const auto damaged = bytes;

        start();

        // Kept under a name that says what and when; the editor on factory settings.
        const auto& report = parts->recovery.getStartupReport();
        EXPECT_EQ (report.refusedBecause, c.refused);
        EXPECT_FALSE (workingCopy().exists());
        EXPECT_TRUE (report.keptAs.getFileName().startsWith ("Temp_Config.damaged-")) << report.keptAs.getFullPathName();
        juce::MemoryBlock kept;
        report.keptAs.loadFileAsData (kept);
        EXPECT_EQ (kept, damaged);
        EXPECT_TRUE (sameImage (current(), *builtInImage()));
        EXPECT_EQ (report.whole.global, c.global);
        EXPECT_EQ (report.whole.multis, c.wholeMultis);

        const auto told = "Warning:The working copy of the settings failed its checks.\n" + c.refused + "\nIt is kept as "
                        + report.keptAs.getFullPathName() + ".\nThe editor starts on the factory settings.\n" + c.told;

        if (c.wholeMultis.empty())
        {
            parts->recovery.tellStartupProblems();
            EXPECT_EQ (shownMessage(), told.replace ("Warning:", "Warning / "));
            EXPECT_FALSE (parts->keeping.hasEdits());
            continue;
        }

        dialogs->press ("Recover");
        parts->recovery.tellStartupProblems();
        EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "choice:" + told + " | Recover|Factory Settings" });

        // Whole blocks back, the rest factory; an edit to save, kept in the working copy.
        const auto factory = builtInImage();
        EXPECT_EQ (current().global.bytes[17], 9);
        for (int m = 0; m < MultiBank::capacity; ++m)
        {
            const bool whole = std::find (c.wholeMultis.begin(), c.wholeMultis.end(), m) != c.wholeMultis.end();
            const auto& expected = whole ? saved->bank.multis[m] : factory->bank.multis[m];
            EXPECT_EQ (std::memcmp (&current().bank.multis[m], &expected, MultiBlock::size), 0) << "multi " << m;
        }
        EXPECT_TRUE (parts->keeping.hasEdits());
        ASSERT_NE (imageFromFile (workingCopy()), nullptr);
        EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), current()));

        // Told once.
        parts->recovery.tellStartupProblems();
        EXPECT_TRUE (dialogs->takeAsked().empty());
    }
}

TEST_F (KeepingEdits, TheStartRemovesTheProgramsOwnLeftoversFromTheDataFolder)
{
    ASSERT_TRUE (DataFolder::ensureExists());
    const auto leftover = dataFolder().getChildFile (".Temp_Config.qz61-save-Ab12Cd");
    const auto usersOwn = dataFolder().getChildFile ("notes.qz61-save-Ab12Cd");
    leftover.replaceWithText ("cut off");
    usersOwn.replaceWithText ("the user's");

    start();

    EXPECT_FALSE (leftover.exists());
    EXPECT_TRUE (usersOwn.exists());
}

// The working copy follows each edit soon after, marked while no settings
// file holds it; no exit is needed.
TEST_F (KeepingEdits, TheWorkingCopyFollowsTheEditsWithoutAnExit)
{
    start();
    const auto marker = workingCopy().getSiblingFile ("Temp_Config.unsaved");
    const auto copyHoldsCurrent = [&]
    {
        const auto copy = imageFromFile (workingCopy());
        return copy != nullptr && sameSettings (*copy, current());
    };

    edit (+6);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return copyHoldsCurrent() && marker.existsAsFile(); }, 30000));

    // Saved: what the working copy holds is in a file now.
    dialogs->pick (files.file ("kept.qz6"));
    parts->saving.saveFile();
    EXPECT_FALSE (marker.exists());

    // Taken back to what was saved: nothing unsaved, and the copy says so.
    edit (+1);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return copyHoldsCurrent() && marker.existsAsFile(); }, 30000));
    edit (-1);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return copyHoldsCurrent() && ! marker.exists(); }, 30000));
}

// A second editor on a data folder that one holds: told at start, it
// neither shares nor changes the first one's working copy.
TEST_F (KeepingEdits, ASecondEditorOnAFolderInUseIsToldAndKeepsNoWorkingCopy)
{
    // What the first editor keeps: its edits, unsaved, and a save of its under way.
    ASSERT_TRUE (DataFolder::ensureExists());
    auto firstsSettings = builtInImage();
    firstsSettings->bank.multis[20].zones[1].bytes[40] = 77;
    WorkingCopy firsts (workingCopy());
    ASSERT_TRUE (firsts.save (*firstsSettings, true));
    const auto saveUnderWay = dataFolder().getChildFile (".Temp_Config.qz61-save-Ab12Cd");
    saveUnderWay.replaceWithText ("the first editor's");
    juce::MemoryBlock before;
    ASSERT_TRUE (workingCopy().loadFileAsData (before));
    auto first = DataFolderLock::take (dataFolder());
    ASSERT_EQ (first.holder(), DataFolderLock::Holder::us);

    start();
    EXPECT_TRUE (parts->keeping.dataFolderInUse());
    EXPECT_TRUE (sameSettings (current(), *firstsSettings)) << "it starts where the first one is";
    EXPECT_FALSE (parts->keeping.hasEdits()) << "the first one's edits are its own to offer";
    EXPECT_TRUE (saveUnderWay.exists());

    parts->recovery.tellStartupProblems();
    EXPECT_EQ (shownMessage(), "Warning / Another editor is already open on " + dataFolder().getFullPathName()
                               + " and keeps the working copy there.\nThis one keeps none: its edits last only until "
                                 "it closes. Save them to a settings file to keep them.");

    // Its edits go nowhere: the exit asks, with the reason.
    edit (+3);
    pumpMessages (50);
    const auto because = "Another editor is open on " + dataFolder().getFullPathName() + " and keeps its working copy there.";
    EXPECT_EQ (parts->keeping.saveTempConfig().getErrorMessage(), because);
    dialogs->answer (false).press ("Quit Anyway");
    parts->keeping.confirmExit ([this] { ++quitCalls; });
    EXPECT_EQ (dialogs->takeAsked(), (std::vector<juce::String> {
        "prompt:Info:Would you like to save the edited Multi and Global settings?", choiceAsked (because) }));
    EXPECT_EQ (quitCalls, 1);

    juce::MemoryBlock after;
    ASSERT_TRUE (workingCopy().loadFileAsData (after));
    EXPECT_EQ (after, before);
    EXPECT_TRUE (WorkingCopy (workingCopy()).holdsUnsavedEdits());

    // The first one gone: the next start keeps the folder.
    first = DataFolderLock();
    start();
    EXPECT_FALSE (parts->keeping.dataFolderInUse());
    EXPECT_TRUE (parts->keeping.hasEdits());
    EXPECT_FALSE (saveUnderWay.exists());
}
