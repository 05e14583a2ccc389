// View help: the manual exported at start opened in the desktop's viewer,
// or where it is told in a box that shows its whole path.
#include "FilePartsTesting.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace ShellTesting;

namespace
{
    class HelpMenuTest : public FilePartsFixture {};
}

// The first call opens the exported manual through the opener and shows no box. Once the file is
// deleted, the opener is not called again (its count stays at 1), and the box names the full path
// and gives the reason.
TEST_F (HelpMenuTest, ViewHelpOpensTheExportedManualOnlyWhenItExists)
{
    start();
    parts->help.viewHelp();
    ASSERT_EQ (opener->opened.size(), 1u);
    EXPECT_EQ (opener->opened[0], DataFolder::manual());
    EXPECT_TRUE (overlays->isClosed());

    // Gone: nothing to open, and the user is told why.
    DataFolder::manual().deleteFile();
    parts->help.viewHelp();
    EXPECT_EQ (opener->opened.size(), 1u);
    EXPECT_EQ (shownMessage(), "Info / The manual could not be opened:\n" + DataFolder::manual().getFullPathName()
                               + "\nThe file is missing.");
}

TEST_F (HelpMenuTest, ViewHelpWithoutAViewerSaysWhereTheManualIs)
{
    struct Case
    {
        const char* dataHome;    // under the home folder
        const char* shownFolder; // "" for the folder's full path
    };

    // The first two cases point XDG_DATA_HOME into the scratch home, so the shown folder starts
    // with "~". The null case leaves the fixture's own data home, which lies outside that home, so
    // the full path is expected.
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
        // With the viewer failing to start, the opener is still called once, and the message gives
        // the manual's place instead.
        opener->viewerStarts = false;
        parts->help.viewHelp();

        // For ".local/share", the expected text is "~/.local/share/qz61/" plus the file name. For
        // the null case, it is DataFolder::location()'s full path with a "/" appended.
        const auto folder = *c.shownFolder != 0 ? juce::String (c.shownFolder) : DataFolder::location().getFullPathName() + "/";
        EXPECT_EQ (opener->opened.size(), 1u) << folder;
        EXPECT_EQ (shownMessage(), "Info / The manual could not be opened. It is at:\n" + folder + "Varnholt_QZ61Editor_Owner's Manual.pdf");
        // Stopping before XDG_DATA_HOME is reset back to the fixture's data home keeps each case's
        // start and stop on the same folder.
        stop();
        ::setenv ("XDG_DATA_HOME", dataHome.path().toRawUTF8(), 1);
    }
}

TEST_F (HelpMenuTest, TheManualMessageIsReadableOnTheBoxsTwoLines)
{
    ScratchFolder home ("qz61-home");
    const HomeFolder homeFolder (home.folder());
    ::setenv ("XDG_DATA_HOME", home.folder().getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

    start();
    opener->viewerStarts = false;
    parts->help.viewHelp();

    // As the box draws it: each line whole, without an ellipsis.
    const auto lines = juce::StringArray::fromLines (overlays->current()->getContent()->getMessage());
    // The message must break into exactly two lines: the sentence, and the path with the file
    // name.
    ASSERT_EQ (lines.size(), 2);

    // Each line is measured in an 18-point font against the window's width less 20.
    for (const auto& line : lines)
        EXPECT_LE (juce::Font (18.0f).getStringWidth (line), ContentWindow::width - 20) << line;
}

namespace
{
    // One glyph as the renderer was asked to draw it: its index in the typeface, the font in force
    // at the time, and the image position its transform carries it to.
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
            // The transform's translation part (mat02, mat12) is taken as the glyph's origin on
            // the baseline. The call then still goes to the base renderer, so the image is painted
            // as usual.
            drawn.push_back ({ glyph, getFont(), { t.mat02, t.mat12 } });
            LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
        }

        std::vector<DrawnGlyph> drawn;
    };

    // Where a glyph puts ink.
    juce::Rectangle<float> inkOf (const DrawnGlyph& g)
    {
        // The typeface outline is scaled by the font height, and widened on x by the horizontal
        // scale, before being moved to the baseline point.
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
        // Laying out the expected text (with a "." appended) in a font of the same height gives
        // the glyph index of each character. emplace keeps the first character found for an index.
        juce::Font (fontHeight).getGlyphPositions (expected + ".", glyphs, offsets);
        std::map<int, juce::juce_wchar> characters;

        for (int i = 0; i < glyphs.size(); ++i)
            characters.emplace (glyphs[i], (expected + ".")[i]);

        std::map<int, std::vector<std::pair<float, juce::juce_wchar>>> rows;

        // Only glyphs whose font height is within 0.01 of fontHeight count. They are grouped by
        // rounded baseline y, and because std::map orders its keys, the rows come out from top to
        // bottom.
        for (const auto& g : drawn)
            if (std::abs (g.font.getHeight() - fontHeight) < 0.01f)
                rows[juce::roundToInt (g.baseline.y)].emplace_back (g.baseline.x, characters.count (g.glyph) != 0 ? characters[g.glyph] : '?');

        juce::StringArray lines;

        for (auto& [y, row] : rows)
        {
            // Pairs sort by x first, which puts each row back in reading order.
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
TEST_F (HelpMenuTest, TheManualsWholePathIsDrawnInTheBoxForALongDataFolder)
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
        // Each data folder's full path is at least 40 characters long.
        ASSERT_GE (folder.getFullPathName().length(), 40);
        ::setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);

        start();
        opener->viewerStarts = false;
        parts->help.viewHelp();

        ASSERT_NE (overlays->current(), nullptr);
        auto* box = overlays->current()->getContent();
        ASSERT_NE (box, nullptr);
        const auto expected = juce::String ("The manual could not be opened. It is at:")
                            + parts->help.getManualPath();
        // With the line breaks removed, the message must equal the expected text exactly, so
        // wrapping may add breaks but must drop or elide nothing.
        ASSERT_EQ (box->getMessage().removeCharacters ("\n"), expected);

        juce::Image picture (juce::Image::ARGB, box->getWidth(), box->getHeight(), true);
        GlyphRecorder recorder (picture);
        juce::Graphics g (recorder);
        box->paint (g);

        const auto lines = drawnLines (recorder.drawn, 18.0f, expected);
        // The drawn glyphs are compared with the spaces removed, since drawnLines sees only glyphs
        // that were drawn. Joining the lines checks that every character appears once and in
        // order.
        EXPECT_EQ (lines.joinIntoString (""), expected.removeCharacters (" ")) << lines.joinIntoString ("\n");

        // Glyphs in fonts taller than 20 are treated as the title, and the lowest point of their
        // ink is where the body may begin.
        float titleBottom = 0.0f;
        for (const auto& glyph : recorder.drawn)
            if (glyph.font.getHeight() > 20.0f)
                titleBottom = std::max (titleBottom, inkOf (glyph).getBottom());

        // Every other glyph must put its ink inside the box's width, below the title, and above
        // the top of the OK button.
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

// The opener keeps one callback per viewHelp call, standing for a viewer that fails after it has
// started. Calling a callback is the failure report.
TEST_F (HelpMenuTest, AViewerThatFailsLaterShowsTheMessageUnlessAnotherBoxCameUp)
{
    start();
    parts->help.viewHelp();
    ASSERT_EQ (opener->laterFailures.size(), 1u);
    EXPECT_TRUE (overlays->isClosed());

    opener->laterFailures[0]();
    EXPECT_TRUE (shownMessage().startsWith ("Info / The manual could not be opened. It is at:\n")) << shownMessage();

    // A later box stays.
    parts->help.viewHelp();
    // A box that comes up between the open and its failure is not replaced by the failure's
    // message.
    overlays->showMessage ("Info", "Load file completed.");
    ASSERT_EQ (opener->laterFailures.size(), 2u);
    opener->laterFailures[1]();
    EXPECT_EQ (shownMessage(), "Info / Load file completed.");

    // A report after the editor went does nothing.
    auto late = opener->laterFailures[0];
    stop();
    late();
}
