#include "FileControlTesting.h"

#include "SyntheticMouse.h"
#include "shell/overlay/MyWindow.h"
#include "support/MessageLoop.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace ShellTesting;

namespace
{
    class FileCommands : public FileControlFixture
    {
    protected:
        juce::File settingsFile (const juce::String& name, int markerValue)
        {
            auto image = builtInImage();
            image->bank.multis[30].zones[2].bytes[50] = static_cast<uint8_t> (markerValue);
            const auto file = files.file (name);
            EXPECT_TRUE (saveSettingsFile (*image, file.getFullPathName()));
            return file;
        }

        static int marker (const SettingsImage& image)   { return image.bank.multis[30].zones[2].bytes[50]; }
    };

    // The File and Help menus of the whole editor, opened from its title strip.
    class FileMenus : public ShellFixture {};
}

TEST_F (FileCommands, LoadTakesTheFileRemembersItAndWritesTheWorkingCopy)
{
    start();
    const auto file = settingsFile ("a.qz6", 91);

    dialogs->pick (file);
    control->loadFile();

    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "open:Load File:*.qz6;*.QZ6" });
    EXPECT_EQ (shownMessage(), "Info / Load file completed.");
    EXPECT_EQ (marker (current()), 91);
    EXPECT_FALSE (control->hasEdits());
    ASSERT_TRUE (control->getRememberedFile().has_value());
    EXPECT_EQ (*control->getRememberedFile(), file);

    auto copy = imageFromFile (workingCopy());
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (marker (*copy), 91);
}

// A load over edits that no settings file holds asks first, in the exit
// prompt's words: save them first, let them go, or leave the load.
TEST_F (FileCommands, ALoadOverEditsAsksFirst)
{
    const juce::String question = "choice:Info:Would you like to save the edited Multi and Global settings? | Save|Discard|Cancel";
    const juce::String chooser = "open:Load File:*.qz6;*.QZ6";
    const juce::String saveChooser = "save:Save File:*.qz6;*.QZ6";

    struct Case
    {
        const char* what;
        bool remembered;                                    // a file loaded before the edit
        std::function<void (ScriptedDialogs&, const juce::File& saveTo)> answer;
        std::vector<juce::String> asked;
        bool loaded;
        bool savedFirst;
    };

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
        start();
        const auto before = settingsFile ("before.qz6", 11);
        const auto next = settingsFile ("next.qz6", 22);
        const auto saveTo = files.file ("saved-first.qz6");
        saveTo.deleteFile();

        if (c.remembered)
        {
            dialogs->pick (before);
            control->loadFile();
        }

        edit (+3);
        const auto edited = std::make_unique<SettingsImage> (current());
        dialogs->takeAsked();

        dialogs->pick (next);
        c.answer (*dialogs, saveTo);
        control->loadFile();

        EXPECT_EQ (dialogs->takeAsked(), c.asked);
        EXPECT_EQ (marker (current()), c.loaded ? 22 : marker (*edited));
        EXPECT_EQ (control->hasEdits(), ! c.loaded);

        if (! c.loaded)
        {
            EXPECT_TRUE (sameImage (current(), *edited));
        }

        if (c.savedFirst)
        {
            const auto saved = imageFromFile (c.remembered ? before : saveTo);
            ASSERT_NE (saved, nullptr);
            EXPECT_TRUE (sameSettings (*saved, *edited));
        }
    }
}

// The same for the factory multis, which take the rest of the image with them.
TEST_F (FileCommands, AFactoryMultisLoadOverEditsAsksFirst)
{
    start (true);
    auto source = builtInImage();
    source->bank.multis[0].zones[0].bytes[30] = 99;
    const auto factoryFile = files.file ("f.QZF");
    ASSERT_TRUE (saveFactoryFile (*source, factoryFile.getFullPathName()));

    edit (+3);
    const auto edited = std::make_unique<SettingsImage> (current());

    dialogs->pick (factoryFile).press ("Cancel");
    control->loadFactoryMultis();
    ASSERT_FALSE (dialogs->asked.empty());
    EXPECT_EQ (dialogs->asked.back().icon, Dialogs::Icon::none) << "not the exit prompt's box";
    EXPECT_EQ (dialogs->takeAsked(), (std::vector<juce::String> { "open:Load File:*.QZF;*.qzf",
        "choice:Info:Would you like to save the edited Multi and Global settings? | Save|Discard|Cancel" }));
    EXPECT_TRUE (sameImage (current(), *edited));

    dialogs->pick (factoryFile).press ("Discard");
    control->loadFactoryMultis();
    EXPECT_EQ (current().bank.multis[127].zones[0].bytes[30], 99);
}

TEST_F (FileCommands, RefusedLoadChangesNothing)
{
    start();
    edit (+3);
    const auto currentBefore = std::make_unique<SettingsImage> (current());
    const auto cleanBefore = std::make_unique<SettingsImage> (clean());

    struct Case { const char* what; juce::String content; juce::String reason; };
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
        control->loadFile();

        // The first line as ever, then the file and the reason.
        EXPECT_EQ (shownMessage(), "Info / Load file failed." + c.reason) << c.what;
        EXPECT_TRUE (sameImage (current(), *currentBefore)) << c.what;
        EXPECT_TRUE (sameImage (clean(), *cleanBefore)) << c.what;
        EXPECT_FALSE (control->getRememberedFile().has_value()) << c.what;
        EXPECT_FALSE (workingCopy().exists()) << c.what;
    }
}

TEST_F (FileCommands, CancelledChoosersChangeNothingAndSayNothing)
{
    start();
    edit (+1);

    const std::function<void()> commands[] = { [&] { control->loadFile(); }, [&] { control->saveFile(); }, [&] { control->saveFileAs(); } };

    for (const auto& command : commands)
    {
        dialogs->cancelChooser();
        command();
    }

    EXPECT_TRUE (overlays->isClosed());
    EXPECT_TRUE (control->hasEdits());
    EXPECT_FALSE (control->getRememberedFile().has_value());
    EXPECT_FALSE (workingCopy().exists());
}

TEST_F (FileCommands, SaveWithoutARememberedFileAsksThenWritesToTheRememberedOne)
{
    start();
    edit (+5);
    const auto target = files.file ("saved.qz6");

    dialogs->pick (target);
    control->saveFile();

    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "save:Save File:*.qz6;*.QZ6" });
    EXPECT_EQ (shownMessage(), "Info / Save file completed.");
    EXPECT_FALSE (control->hasEdits());
    ASSERT_NE (imageFromFile (target), nullptr);
    EXPECT_TRUE (sameSettings (*imageFromFile (target), current()));

    // The second Save asks nothing.
    edit (+1);
    control->saveFile();
    EXPECT_TRUE (dialogs->takeAsked().empty());
    EXPECT_TRUE (sameSettings (*imageFromFile (target), current()));
    EXPECT_FALSE (control->hasEdits());
}

TEST_F (FileCommands, SaveAsKeepsTheRememberedFile)
{
    start();
    const auto loaded = settingsFile ("loaded.qz6", 12);
    dialogs->pick (loaded);
    control->loadFile();

    edit (+2);
    const auto other = files.file ("other.qz6");
    dialogs->pick (other);
    control->saveFileAs();

    EXPECT_EQ (shownMessage(), "Info / Save file completed.");
    EXPECT_EQ (*control->getRememberedFile(), loaded);
    EXPECT_TRUE (sameSettings (*imageFromFile (other), current()));
    EXPECT_EQ (marker (*imageFromFile (loaded)), 12);

    // Save still goes to the loaded file.
    edit (+1);
    dialogs->takeAsked();
    control->saveFile();
    EXPECT_TRUE (dialogs->takeAsked().empty());
    EXPECT_TRUE (sameSettings (*imageFromFile (loaded), current()));
}

TEST_F (FileCommands, SaveAfterOnlySaveAsOpensTheChooser)
{
    start();
    dialogs->pick (files.file ("as.qz6"));
    control->saveFileAs();
    EXPECT_FALSE (control->getRememberedFile().has_value());

    dialogs->pick (files.file ("then.qz6"));
    control->saveFile();
    EXPECT_EQ (dialogs->takeAsked().size(), 2u);
    EXPECT_EQ (*control->getRememberedFile(), files.file ("then.qz6"));
}

// Every successful save also writes the working copy, so the next start
// resumes from what was saved.
TEST_F (FileCommands, EverySuccessfulSaveWritesTheWorkingCopy)
{
    start();

    struct Step { const char* what; int delta; std::function<void()> run; };
    const Step steps[] = {
        { "save through the chooser", 4, [&] { dialogs->pick (files.file ("first.qz6")); control->saveFile(); } },
        { "save to the remembered file", 6, [&] { control->saveFile(); } },
        { "save as", 9, [&] { dialogs->pick (files.file ("copy.qz6")); control->saveFileAs(); } },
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

TEST_F (FileCommands, FailedSaveLeavesBothImagesAsTheyWere)
{
    start();
    edit (+7);
    const auto currentBefore = std::make_unique<SettingsImage> (current());
    const auto cleanBefore = std::make_unique<SettingsImage> (clean());

    const juce::File targets[] = { files.file ("no-such-folder/x.qz6"), files.folder() };
    const juce::String reasons[] = {
        "\n" + targets[0].getFullPathName() + "\nThe folder " + targets[0].getParentDirectory().getFullPathName() + " does not exist.",
        "\n" + targets[1].getFullPathName() + " is a folder.",
    };

    for (size_t i = 0; i < std::size (targets); ++i)
    {
        const auto& target = targets[i];
        dialogs->pick (target);
        control->saveFileAs();

        EXPECT_EQ (shownMessage(), "Info / Save file failed." + reasons[i]) << target.getFullPathName();
        EXPECT_TRUE (sameImage (current(), *currentBefore));
        EXPECT_TRUE (sameImage (clean(), *cleanBefore));
        EXPECT_TRUE (control->hasEdits());
    }

    // A failed save through the chooser remembers nothing.
    dialogs->pick (targets[0]);
    control->saveFile();
    EXPECT_FALSE (control->getRememberedFile().has_value());
    EXPECT_FALSE (workingCopy().exists());
}

TEST_F (FileCommands, ExitWithoutEditsAsksNothingAndWritesNothing)
{
    start();
    control->confirmExit();
    control->keepEditsForNextStart();

    EXPECT_TRUE (dialogs->takeAsked().empty());
    EXPECT_FALSE (workingCopy().exists());
}

// Two edits that leave the byte sum equal are still edits.
TEST_F (FileCommands, EditsThatCancelInTheByteSumAreAskedAbout)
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
    control->confirmExit();

    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> {
        "prompt:Info:Would you like to save the edited Multi and Global settings?" });
    auto copy = imageFromFile (workingCopy());
    ASSERT_NE (copy, nullptr);
    EXPECT_TRUE (sameSettings (*copy, current()));
}

TEST_F (FileCommands, AStaleChecksumAloneIsNoEdit)
{
    start();
    current().bank.multis[40].head[BlockHeader::checksum] ^= 0x55;
    current().global.bytes[BlockHeader::checksum] ^= 0x01;

    EXPECT_FALSE (control->hasEdits());
}

TEST_F (FileCommands, ExitPromptCancelStillWritesTheWorkingCopy)
{
    start();
    edit (+2);

    dialogs->answer (false);
    control->confirmExit();

    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), current()));
    EXPECT_TRUE (control->hasEdits());
}

TEST_F (FileCommands, ExitPromptOkSavesThroughTheChooserOrToTheRememberedFile)
{
    start();
    edit (+2);
    const auto target = files.file ("on-exit.qz6");

    dialogs->answer (true).pick (target);
    control->confirmExit();

    EXPECT_TRUE (sameSettings (*imageFromFile (target), current()));
    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), current()));
    EXPECT_FALSE (control->hasEdits());

    edit (+1);
    dialogs->answer (true);
    control->confirmExit();
    EXPECT_TRUE (sameSettings (*imageFromFile (target), current()));
}

TEST_F (FileCommands, ExitPromptOkWithACancelledChooserStillWritesTheWorkingCopy)
{
    start();
    edit (+3);

    dialogs->answer (true).cancelChooser();
    control->confirmExit();

    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), current()));
}

// A quit from the system asks nothing but keeps the edits for the next start.
TEST_F (FileCommands, SystemQuitKeepsEditsInTheWorkingCopy)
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
    EXPECT_TRUE (control->hasEdits());

    // Saved to a file: the start after that has nothing to offer.
    dialogs->pick (files.file ("kept.qz6"));
    control->saveFile();
    EXPECT_FALSE (control->hasEdits());
    start();
    EXPECT_TRUE (sameSettings (current(), *saved));
    EXPECT_FALSE (control->hasEdits());
}

TEST_F (FileMenus, MenusOfferTheirItems)
{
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

        dialogs->choose (-1);
        file->mouseDown (SyntheticMouse::at (*file, { 5.0f, 5.0f }));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! dialogs->asked.empty(); }));
        EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { c.items });
    }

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

    dialogs->choose (3).answer (false);
    auto* file = main->getComponentAt (150, 30);
    file->mouseDown (SyntheticMouse::at (*file, { 5.0f, 5.0f }));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return quitCalls == 1; }));
    EXPECT_TRUE (workingCopy().existsAsFile());
}

TEST_F (FileCommands, FactoryMultiCommandsExistOnlyInDevelopMode)
{
    start (false);
    control->loadFactoryMultis();
    control->saveFactoryMultis();
    EXPECT_TRUE (dialogs->takeAsked().empty());
}

TEST_F (FileCommands, FactoryMultisLoadRebuildsTheUserMultisAndKeepsTheCleanCopy)
{
    start (true);

    auto source = builtInImage();
    source->bank.multis[0].zones[0].bytes[30] = 99;
    const auto factoryFile = files.file ("f.QZF");
    ASSERT_TRUE (saveFactoryFile (*source, factoryFile.getFullPathName()));

    dialogs->pick (factoryFile);
    control->loadFactoryMultis();

    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "open:Load File:*.QZF;*.qzf" });
    EXPECT_EQ (shownMessage(), "Info / Load factory-multis completed.");
    EXPECT_EQ (current().bank.multis[127].zones[0].bytes[30], 99);
    EXPECT_TRUE (control->hasEdits());
    EXPECT_FALSE (control->getRememberedFile().has_value());
    EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), current()));

    // The first load's multis are in no settings file: let go for the second.
    const auto before = std::make_unique<SettingsImage> (current());
    dialogs->pick (files.file ("bad.QZF")).press ("Discard");
    files.file ("bad.QZF").replaceWithText ("short");
    control->loadFactoryMultis();
    EXPECT_EQ (shownMessage(), "Info / Load factory-multis failed.\n" + files.file ("bad.QZF").getFullPathName()
                               + "\nThe file is shorter than 65536 bytes: it is not a whole factory-multi file.");
    EXPECT_TRUE (sameImage (current(), *before));
}

TEST_F (FileCommands, FactoryMultisSave)
{
    start (true);
    const auto target = files.file ("out.QZF");

    dialogs->pick (target);
    control->saveFactoryMultis();
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "save:Save File:*.QZF;*.qzf" });
    EXPECT_EQ (shownMessage(), "Info / Save factory-multis completed.");
    EXPECT_EQ (target.getSize(), static_cast<juce::int64> (SettingsFileLayout::factoryFileSize));

    dialogs->pick (files.file ("missing/out.QZF"));
    control->saveFactoryMultis();
    EXPECT_EQ (shownMessage(), "Info / Save factory-multis failed.\n" + files.file ("missing/out.QZF").getFullPathName()
                               + "\nThe folder " + files.file ("missing").getFullPathName() + " does not exist.");
}

TEST_F (FileCommands, ViewHelpOpensTheExportedManualOnlyWhenItExists)
{
    start();
    control->viewHelp();
    ASSERT_EQ (opener->opened.size(), 1u);
    EXPECT_EQ (opener->opened[0], DataFolder::manual());
    EXPECT_TRUE (overlays->isClosed());

    // Gone: nothing to open, and the user is told why.
    DataFolder::manual().deleteFile();
    control->viewHelp();
    EXPECT_EQ (opener->opened.size(), 1u);
    EXPECT_EQ (shownMessage(), "Info / The manual could not be opened:\n" + DataFolder::manual().getFullPathName()
                               + "\nThe file is missing.");
}

TEST_F (FileCommands, ViewHelpWithoutAViewerSaysWhereTheManualIs)
{
    struct Case
    {
        const char* dataHome;    // under the home folder
        const char* shownFolder; // "" for the folder's full path
    };

    const Case cases[] = {
        { ".local/share", "~/.local/share/qz61/" },
        { "data", "~/data/qz61/" },
        { nullptr, "" },
    };

    for (const auto& c : cases)
    {
        ScratchFolder home ("qz61-home");
        const HomeFolder homeFolder (home.folder());

        if (c.dataHome != nullptr)
            ::setenv ("XDG_DATA_HOME", home.folder().getChildFile (c.dataHome).getFullPathName().toRawUTF8(), 1);

        start();
        opener->viewerStarts = false;
        control->viewHelp();

        const auto folder = *c.shownFolder != 0 ? juce::String (c.shownFolder) : DataFolder::location().getFullPathName() + "/";
        EXPECT_EQ (opener->opened.size(), 1u) << folder;
        EXPECT_EQ (shownMessage(), "Info / The manual could not be opened. It is at:\n" + folder + "Varnholt_QZ61Editor_Owner's Manual.pdf");
        stop();
        ::setenv ("XDG_DATA_HOME", dataHome.path().toRawUTF8(), 1);
    }
}

TEST_F (FileCommands, TheManualMessageIsReadableOnTheBoxsTwoLines)
{
    ScratchFolder home ("qz61-home");
    const HomeFolder homeFolder (home.folder());
    ::setenv ("XDG_DATA_HOME", home.folder().getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

    start();
    opener->viewerStarts = false;
    control->viewHelp();

    // As the box draws it: each line whole, without an ellipsis.
    const auto lines = juce::StringArray::fromLines (overlays->current()->getContent()->getMessage());
    ASSERT_EQ (lines.size(), 2);

    for (const auto& line : lines)
        EXPECT_LE (juce::Font (18.0f).getStringWidth (line), ContentWindow::width - 20) << line;
}

namespace
{
    struct DrawnGlyph
    {
        int glyph;
        juce::Font font;
        juce::Point<float> baseline;
    };

    // Paints into an image as the window would, noting every glyph drawn.
    class GlyphRecorder final : public juce::LowLevelGraphicsSoftwareRenderer
    {
    public:
        using LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

        void drawGlyph (int glyph, const juce::AffineTransform& t) override
        {
            drawn.push_back ({ glyph, getFont(), { t.mat02, t.mat12 } });
            LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
        }

        std::vector<DrawnGlyph> drawn;
    };

    // Where a glyph puts ink.
    juce::Rectangle<float> inkOf (const DrawnGlyph& g)
    {
        juce::Path outline;
        g.font.getTypefacePtr()->getOutlineForGlyph (g.glyph, outline);
        return outline.getBounds()
                   .transformedBy (juce::AffineTransform::scale (g.font.getHeight() * g.font.getHorizontalScale(), g.font.getHeight())
                                       .translated (g.baseline));
    }

    // The glyphs of one font size as text, a line for each baseline from the
    // top; a glyph that none of the expected characters makes reads "?".
    juce::StringArray drawnLines (const std::vector<DrawnGlyph>& drawn, float fontHeight, const juce::String& expected)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        juce::Font (fontHeight).getGlyphPositions (expected + ".", glyphs, offsets);
        std::map<int, juce::juce_wchar> characters;

        for (int i = 0; i < glyphs.size(); ++i)
            characters.emplace (glyphs[i], (expected + ".")[i]);

        std::map<int, std::vector<std::pair<float, juce::juce_wchar>>> rows;

        for (const auto& g : drawn)
            if (std::abs (g.font.getHeight() - fontHeight) < 0.01f)
                rows[juce::roundToInt (g.baseline.y)].emplace_back (g.baseline.x, characters.count (g.glyph) != 0 ? characters[g.glyph] : '?');

        juce::StringArray lines;

        for (auto& [y, row] : rows)
        {
            std::sort (row.begin(), row.end());
            juce::String line;

            for (const auto& glyph : row)
                line += juce::String::charToString (glyph.second);

            lines.add (line);
        }

        return lines;
    }
}

// Outside the home folder the path is shown as it is, however long: each of
// its characters drawn once, in order, inside the box, between the title
// and "OK"; the box inside the editor.
TEST_F (FileCommands, TheManualsWholePathIsDrawnInTheBoxForALongDataFolder)
{
    ScratchFolder home ("qz61-home");
    const HomeFolder homeFolder (home.folder());

    const char* const dataFolders[] = {
        "srv/users/alexandra/.local/share",
        "srv/users/alexandra/a-rather-long-folder-name/another-folder-of-that-kind/and-a-third-one/.local/share",
    };

    for (const auto* dataFolder : dataFolders)
    {
        const auto folder = files.folder().getChildFile (dataFolder);
        ASSERT_GE (folder.getFullPathName().length(), 40);
        ::setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);

        start();
        opener->viewerStarts = false;
        control->viewHelp();

        ASSERT_NE (overlays->current(), nullptr);
        auto* box = overlays->current()->getContent();
        ASSERT_NE (box, nullptr);
        const auto expected = juce::String ("The manual could not be opened. It is at:")
                            + control->getManualPath();
        ASSERT_EQ (box->getMessage().removeCharacters ("\n"), expected);

        juce::Image picture (juce::Image::ARGB, box->getWidth(), box->getHeight(), true);
        GlyphRecorder recorder (picture);
        juce::Graphics g (recorder);
        box->paint (g);

        const auto lines = drawnLines (recorder.drawn, 18.0f, expected);
        EXPECT_EQ (lines.joinIntoString (""), expected.removeCharacters (" ")) << lines.joinIntoString ("\n");

        float titleBottom = 0.0f;
        for (const auto& glyph : recorder.drawn)
            if (glyph.font.getHeight() > 20.0f)
                titleBottom = std::max (titleBottom, inkOf (glyph).getBottom());

        for (const auto& glyph : recorder.drawn)
        {
            if (glyph.font.getHeight() > 20.0f)
                continue;

            const auto ink = inkOf (glyph);
            EXPECT_GE (ink.getX(), 0.0f) << ink.toString();
            EXPECT_LE (ink.getRight(), static_cast<float> (box->getWidth())) << ink.toString();
            EXPECT_GE (ink.getY(), titleBottom) << ink.toString();
            EXPECT_LE (ink.getBottom(), static_cast<float> (box->getOkButton().getY())) << ink.toString();
        }

        EXPECT_TRUE (overlays->current()->getLocalBounds().contains (box->getBounds())) << box->getBounds().toString();
        stop();
    }

    ::setenv ("XDG_DATA_HOME", dataHome.path().toRawUTF8(), 1);
}

TEST_F (FileCommands, AViewerThatFailsLaterShowsTheMessageUnlessAnotherBoxCameUp)
{
    start();
    control->viewHelp();
    ASSERT_EQ (opener->laterFailures.size(), 1u);
    EXPECT_TRUE (overlays->isClosed());

    opener->laterFailures[0]();
    EXPECT_TRUE (shownMessage().startsWith ("Info / The manual could not be opened. It is at:\n")) << shownMessage();

    // A later box stays.
    control->viewHelp();
    overlays->showMessage ("Info", "Load file completed.");
    ASSERT_EQ (opener->laterFailures.size(), 2u);
    opener->laterFailures[1]();
    EXPECT_EQ (shownMessage(), "Info / Load file completed.");

    // A report after the editor went does nothing.
    auto late = opener->laterFailures[0];
    stop();
    late();
}
