// The File menu's commands: loads of settings and factory-multi files, what
// each asks over edits and tells, and the menus that offer them.
#include "FilePartsTesting.h"

#include "SyntheticMouse.h"
#include "support/MessageLoop.h"

#include <functional>
#include <memory>
#include <vector>

using namespace ShellTesting;

namespace
{
    class FileCommandsTest : public FilePartsFixture {};

    // The File and Help menus of the whole editor, opened from its title strip.
    class FileMenus : public ShellFixture {};
}

// A load with no edits asks only for the file, and the loaded file becomes both the clean state
// and the remembered save target.
TEST_F (FileCommandsTest, LoadTakesTheFileRemembersItAndWritesTheWorkingCopy)
{
    start();
    const auto file = settingsFile ("a.qz6", 91);

    dialogs->pick (file);
    parts->commands.loadFile();

    // The chooser as recorded: its kind, its title and the patterns, with the extension in both
    // cases.
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "open:Load File:*.qz6;*.QZ6" });
    EXPECT_EQ (shownMessage(), "Info / Load file completed.");
    EXPECT_EQ (marker (current()), 91);
    // The loaded image is also the new clean copy, so nothing counts as edited.
    EXPECT_FALSE (parts->keeping.hasEdits());
    ASSERT_TRUE (parts->saving.getRememberedFile().has_value());
    EXPECT_EQ (*parts->saving.getRememberedFile(), file);

    // The working copy in the data folder is rewritten at once with the loaded settings.
    auto copy = imageFromFile (workingCopy());
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (marker (*copy), 91);
}

// A load over edits that no settings file holds asks first, in the exit
// prompt's words: save them first, let them go, or leave the load.
TEST_F (FileCommandsTest, ALoadOverEditsAsksFirst)
{
    // The recorded texts of the three dialogs a case may meet.
    const juce::String question = "choice:Info:Would you like to save the edited Multi and Global settings? | Save|Discard|Cancel";
    const juce::String chooser = "open:Load File:*.qz6;*.QZ6";
    const juce::String saveChooser = "save:Save File:*.qz6;*.QZ6";

    struct Case
    {
        const char* what;
        bool remembered;                                    // a file loaded before the edit
        std::function<void (ScriptedDialogs&, const juce::File& saveTo)> answer;
        std::vector<juce::String> asked;
        // loaded: whether next.qz6, marker 22, ends up as the current image; savedFirst: whether
        // the edit was written to a file before the load.
        bool loaded;
        bool savedFirst;
    };

    // With a remembered file, Save writes there without a chooser; without one, the save chooser
    // follows the question, and a cancel there leaves the load as well. Discard loads without
    // saving, and Cancel keeps everything as it was.
    const Case cases[] = {
        { "Save, to the file loaded before", true, [] (ScriptedDialogs& d, const juce::File&) { d.press ("Save"); },
          { chooser, question }, true, true },
        { "Save, through the chooser", false, [] (ScriptedDialogs& d, const juce::File& to) { d.press ("Save").pick (to); },
          { chooser, question, saveChooser }, true, true },
        { "Save, the chooser left", false, [] (ScriptedDialogs& d, const juce::File&) { d.press ("Save").cancelChooser(); },
          { chooser, question, saveChooser }, false, false },
        { "Discard", false, [] (ScriptedDialogs& d, const juce::File&) { d.press ("Discard"); },
          { chooser, question }, true, false },
        { "Cancel", false, [] (ScriptedDialogs& d, const juce::File&) { d.press ("Cancel"); },
          { chooser, question }, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case is a fresh start on the same data folder; saved-first.qz6 is deleted so that a
        // file saved by an earlier case can't pass for this one's.
        start();
        const auto before = settingsFile ("before.qz6", 11);
        const auto next = settingsFile ("next.qz6", 22);
        const auto saveTo = files.file ("saved-first.qz6");
        saveTo.deleteFile();

        if (c.remembered)
        {
            dialogs->pick (before);
            parts->commands.loadFile();
        }

        edit (+3);
        const auto edited = std::make_unique<SettingsImage> (current());
        // Drops what the first load asked, so that only the second load's dialogs are compared.
        dialogs->takeAsked();

        dialogs->pick (next);
        // The answers are scripted before the load that asks for them.
        c.answer (*dialogs, saveTo);
        parts->commands.loadFile();

        EXPECT_EQ (dialogs->takeAsked(), c.asked);
        // A completed load shows marker 22; a left one keeps whatever marker the edited image
        // held.
        EXPECT_EQ (marker (current()), c.loaded ? 22 : marker (*edited));
        EXPECT_EQ (parts->keeping.hasEdits(), ! c.loaded);

        if (! c.loaded)
        {
            EXPECT_TRUE (sameImage (current(), *edited));
        }

        if (c.savedFirst)
        {
            // With a remembered file, Save writes to before.qz6 and not to saveTo.
            const auto saved = imageFromFile (c.remembered ? before : saveTo);
            ASSERT_NE (saved, nullptr);
            EXPECT_TRUE (sameSettings (*saved, *edited));
        }
    }
}

// The same for the factory multis, which take the rest of the image with them.
TEST_F (FileCommandsTest, AFactoryMultisLoadOverEditsAsksFirst)
{
    // Develop mode, the only one in which the factory-multi commands act.
    start (true);
    auto source = builtInImage();
    source->bank.multis[0].zones[0].bytes[30] = 99;
    const auto factoryFile = files.file ("f.QZF");
    ASSERT_TRUE (saveFactoryFile (*source, factoryFile.getFullPathName()));

    edit (+3);
    const auto edited = std::make_unique<SettingsImage> (current());

    // Cancel after the question: the edit must stay.
    dialogs->pick (factoryFile).press ("Cancel");
    parts->commands.loadFactoryMultis();
    ASSERT_FALSE (dialogs->asked.empty());
    // The question reads like the exit prompt's, but its box carries no icon.
    EXPECT_EQ (dialogs->asked.back().icon, Dialogs::Icon::none) << "not the exit prompt's box";
    EXPECT_EQ (dialogs->takeAsked(), (std::vector<juce::String> { "open:Load File:*.QZF;*.qzf",
        "choice:Info:Would you like to save the edited Multi and Global settings? | Save|Discard|Cancel" }));
    EXPECT_TRUE (sameImage (current(), *edited));

    dialogs->pick (factoryFile).press ("Discard");
    parts->commands.loadFactoryMultis();
    // After Discard the load goes ahead: the source's byte 30 of zone 0 of multi 0 shows up in
    // multi 127, one of the rebuilt copies of the first multi.
    EXPECT_EQ (current().bank.multis[127].zones[0].bytes[30], 99);
}

TEST_F (FileCommandsTest, RefusedLoadChangesNothing)
{
    start();
    edit (+3);
    // Copies of both images, to show that a failed load changes neither.
    const auto currentBefore = std::make_unique<SettingsImage> (current());
    const auto cleanBefore = std::make_unique<SettingsImage> (clean());

    struct Case { const char* what; juce::String content; juce::String reason; };
    // Each reason follows the first line after a newline: a file too short for a whole settings
    // file, or one that doesn't exist.
    const Case cases[] = {
        { "short", "not a settings file", "\n" + files.file ("short.qz6").getFullPathName()
                                          + "\nThe file is shorter than 1052672 bytes: it is not a whole settings file." },
        { "missing", {}, "\nThe file " + files.file ("missing.qz6").getFullPathName() + " does not exist." },
    };

    for (const auto& c : cases)
    {
        const auto file = files.file (juce::String (c.what) + ".qz6");
        if (c.content.isNotEmpty())
            file.replaceWithText (c.content);

        // The edit let go for the load, which then fails: the edit stays.
        dialogs->pick (file).press ("Discard");
        parts->commands.loadFile();

        // The first line as ever, then the file and the reason.
        EXPECT_EQ (shownMessage(), "Info / Load file failed." + c.reason) << c.what;
        EXPECT_TRUE (sameImage (current(), *currentBefore)) << c.what;
        EXPECT_TRUE (sameImage (clean(), *cleanBefore)) << c.what;
        // A failed load neither remembers the file nor writes a working copy.
        EXPECT_FALSE (parts->saving.getRememberedFile().has_value()) << c.what;
        EXPECT_FALSE (workingCopy().exists()) << c.what;
    }
}

TEST_F (FileCommandsTest, CancelledChoosersChangeNothingAndSayNothing)
{
    start();
    edit (+1);

    // Load, Save and Save As each meet a cancelled chooser; Save asks through its chooser because
    // no file is remembered yet.
    const std::function<void()> commands[] = { [&] { parts->commands.loadFile(); }, [&] { parts->saving.saveFile(); }, [&] { parts->saving.saveFileAs(); } };

    for (const auto& command : commands)
    {
        dialogs->cancelChooser();
        command();
    }

    // No box is left open, so none of the three cancels said anything.
    EXPECT_TRUE (overlays->isClosed());
    EXPECT_TRUE (parts->keeping.hasEdits());
    EXPECT_FALSE (parts->saving.getRememberedFile().has_value());
    EXPECT_FALSE (workingCopy().exists());
}

TEST_F (FileMenus, MenusOfferTheirItems)
{
    // Develop mode adds the two factory-multi items just before Exit.
    struct Case { bool developMode; const char* items; };
    const Case cases[] = {
        { false, "menu:File:Load|Save|SaveAs|Exit" },
        { true, "menu:File:Load|Save|SaveAs|Load Factory Multis|Save Factory Multis|Exit" },
    };

    for (const auto& c : cases)
    {
        start (c.developMode);
        main->setVisible (true);
        auto* file = main->findChildWithID ("file");
        ASSERT_NE (file, nullptr);

        // The menu is answered with no item, so no command runs.
        dialogs->choose (-1);
        file->mouseDown (SyntheticMouse::at (*file, { 5.0f, 5.0f }));
        // The menu is recorded only once messages are pumped, so the test waits for it.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! dialogs->asked.empty(); }));
        EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { c.items });
    }

    // Help is checked on the last start, the one in develop mode.
    auto* help = main->findChildWithID ("help");
    ASSERT_NE (help, nullptr);
    dialogs->choose (-1);
    help->mouseDown (SyntheticMouse::at (*help, { 5.0f, 5.0f }));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! dialogs->asked.empty(); }));
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "menu:Help:View help|About" });
}

TEST_F (FileMenus, ExitFromTheMenuPromptsThenQuits)
{
    start();
    main->setVisible (true);
    edit (+1);

    // Item 3 is Exit, the fourth item of the plain File menu, and the exit prompt is answered No.
    dialogs->choose (3).answer (false);
    // The point (150, 30) lies on the File button, which covers 120 to 190 across and 14 to 44
    // down.
    auto* file = main->getComponentAt (150, 30);
    file->mouseDown (SyntheticMouse::at (*file, { 5.0f, 5.0f }));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return quitCalls == 1; }));
    // The working copy is written although the prompt was declined.
    EXPECT_TRUE (workingCopy().existsAsFile());
}

TEST_F (FileCommandsTest, FactoryMultiCommandsExistOnlyInDevelopMode)
{
    start (false);
    // Outside develop mode both commands do nothing and ask nothing.
    parts->commands.loadFactoryMultis();
    parts->commands.saveFactoryMultis();
    EXPECT_TRUE (dialogs->takeAsked().empty());
}

TEST_F (FileCommandsTest, FactoryMultisLoadRebuildsTheUserMultisAndKeepsTheCleanCopy)
{
    start (true);

    auto source = builtInImage();
    source->bank.multis[0].zones[0].bytes[30] = 99;
    const auto factoryFile = files.file ("f.QZF");
    ASSERT_TRUE (saveFactoryFile (*source, factoryFile.getFullPathName()));

    dialogs->pick (factoryFile);
    // With no edits the load asks for the file and nothing more.
    parts->commands.loadFactoryMultis();

    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "open:Load File:*.QZF;*.qzf" });
    EXPECT_EQ (shownMessage(), "Info / Load factory-multis completed.");
    EXPECT_EQ (current().bank.multis[127].zones[0].bytes[30], 99);
    // The rebuilt user multis are in no settings file, so they count as edits and no file is
    // remembered.
    EXPECT_TRUE (parts->keeping.hasEdits());
    EXPECT_FALSE (parts->saving.getRememberedFile().has_value());
    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), current()));

    // The first load's multis are in no settings file: let go for the second.
    const auto before = std::make_unique<SettingsImage> (current());
    // The chooser is scripted to pick bad.QZF, which is written only after this but still before
    // the load reads it.
    dialogs->pick (files.file ("bad.QZF")).press ("Discard");
    files.file ("bad.QZF").replaceWithText ("short");
    parts->commands.loadFactoryMultis();
    EXPECT_EQ (shownMessage(), "Info / Load factory-multis failed.\n" + files.file ("bad.QZF").getFullPathName()
                               + "\nThe file is shorter than 65536 bytes: it is not a whole factory-multi file.");
    // The failed second load leaves the image of the first load as it was.
    EXPECT_TRUE (sameImage (current(), *before));
}

TEST_F (FileCommandsTest, FactoryMultisSave)
{
    start (true);
    const auto target = files.file ("out.QZF");

    dialogs->pick (target);
    parts->commands.saveFactoryMultis();
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "save:Save File:*.QZF;*.qzf" });
    EXPECT_EQ (shownMessage(), "Info / Save factory-multis completed.");
    // The saved file has exactly the size of a factory-multi file.
    EXPECT_EQ (target.getSize(), static_cast<juce::int64> (SettingsFileLayout::factoryFileSize));

    // A folder that doesn't exist makes the save fail, and the message names that folder.
    dialogs->pick (files.file ("missing/out.QZF"));
    parts->commands.saveFactoryMultis();
    EXPECT_EQ (shownMessage(), "Info / Save factory-multis failed.\n" + files.file ("missing/out.QZF").getFullPathName()
                               + "\nThe folder " + files.file ("missing").getFullPathName() + " does not exist.");
}
