/*
 * Tests how the editor starts: which settings fill the current and clean images, when the embedded
 * manual is written to the data folder, what the main component and the file commands load on
 * start, the title strip's drag, and the environment around making the embedded typeface. Each
 * Startup test points XDG_DATA_HOME at its own scratch folder before anything asks DataFolder for
 * a path, so one test's working copy or manual never reaches another. Most tests write a settings
 * file first and then check both images against it.
 */
#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "ShellTesting.h"
#include "resources/EmbeddedResources.h"
#include "shell/MainComponent.h"
#include "shell/app/EmbeddedTypeface.h"
#include "shell/files/FileParts.h"
#include "shell/files/ManualExport.h"
#include "shell/files/StartupImages.h"
#include "store/DataFolder.h"
#include "store/SettingsFiles.h"
#include "support/ScratchFolder.h"
#include "support/SettingsImages.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace
{
    using TestImages::sameImage;

    // A fresh image filled from the embedded factory settings; it is the reference that both the
    // no-file case and the broken-file cases must match.
    std::unique_ptr<SettingsImage> builtIn()
    {
        auto image = std::make_unique<SettingsImage>();
        loadBuiltInImage (*image, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
        return image;
    }

    // Each test gets a data folder of its own.
    class Startup : public testing::Test
    {
    protected:
        ScratchFolder dataHome;
        // The two images that fillStartupImages writes into; the broken-copy test replaces both
        // before each case so that a result left from the case before cannot pass.
        std::unique_ptr<SettingsImage> current = std::make_unique<SettingsImage>();
        std::unique_ptr<SettingsImage> clean = std::make_unique<SettingsImage>();

        // The last argument 1 overwrites any value already set, so the folder is this test's even
        // when the environment names one.
        void SetUp() override { ::setenv ("XDG_DATA_HOME", dataHome.path().toRawUTF8(), 1); }

        // ensureExists comes first so that saveSettingsFile has a folder to write the working copy
        // into.
        juce::File workingCopy() const
        {
            DataFolder::ensureExists();
            return DataFolder::workingCopy();
        }

        // Reads the working copy into both images at once; the report's fromWorkingCopy tells
        // whether the file was used or the built-in image was.
        StartupReport fill()
        {
            WorkingCopy copy (workingCopy());
            return fillStartupImages (*current, *clean, copy);
        }
    };
}

TEST_F (Startup, WithoutWorkingCopyBothImagesAreTheBuiltInOne)
{
    EXPECT_FALSE (fill().fromWorkingCopy);
    EXPECT_TRUE (sameImage (*current, *builtIn()));
    EXPECT_TRUE (sameImage (*clean, *current));
}

TEST_F (Startup, AValidWorkingCopyFillsBothImages)
{
    auto saved = builtIn();
    saved->bank.multis[12].zones[3].bytes[20] = 77;
    ASSERT_TRUE (saveSettingsFile (*saved, workingCopy().getFullPathName()));

    EXPECT_TRUE (fill().fromWorkingCopy);
    EXPECT_TRUE (sameImage (*current, *saved));
    EXPECT_TRUE (sameImage (*clean, *saved));
}

TEST_F (Startup, ABrokenWorkingCopyIsIgnored)
{
    auto saved = builtIn();
    ASSERT_TRUE (saveSettingsFile (*saved, workingCopy().getFullPathName()));

    struct Damage { const char* what; size_t offset; size_t truncateTo; };
    // A truncateTo of 0 means one byte is overwritten with 'x' at the offset: byte 0 for the
    // global tag, byte 4096 + 8192 * 50 = 413696 for the multi tag; otherwise the file is cut to
    // 500000 bytes.
    const Damage cases[] = { { "global tag", 0, 0 }, { "multi tag", 4096 + 8192 * 50, 0 }, { "truncated", 0, 500000 } };

    for (const auto& damage : cases)
    {
        juce::MemoryBlock bytes;
        workingCopy().loadFileAsData (bytes);
        if (damage.truncateTo != 0)
            bytes.setSize (damage.truncateTo);
        else
            static_cast<char*> (bytes.getData())[damage.offset] = 'x';
        // The damaged bytes replace the file, so fill() below reads this case's damage only.
        workingCopy().replaceWithData (bytes.getData(), bytes.getSize());

        current = std::make_unique<SettingsImage>();
        clean = std::make_unique<SettingsImage>();
        EXPECT_FALSE (fill().fromWorkingCopy) << damage.what;
        EXPECT_TRUE (sameImage (*current, *saved)) << damage.what;
        EXPECT_TRUE (sameImage (*clean, *saved)) << damage.what;

        // The intact file is written back, so the next case damages a whole file and not one
        // damaged already.
        ASSERT_TRUE (saveSettingsFile (*saved, workingCopy().getFullPathName()));
    }
}

TEST_F (Startup, ManualIsExportedUnlessOneOfTheEmbeddedSizeIsThere)
{
    const auto manual = DataFolder::manual();
    const auto embeddedSize = static_cast<size_t> (BinaryData::Varnholt_QZ61Editor_Owners_Manual_pdfSize);

    // With no manual in the folder yet, the first export writes the embedded bytes.
    EXPECT_TRUE (exportEmbeddedManual());
    juce::MemoryBlock written;
    ASSERT_TRUE (manual.loadFileAsData (written));
    EXPECT_EQ (written, juce::MemoryBlock (BinaryData::Varnholt_QZ61Editor_Owners_Manual_pdf, embeddedSize));

    // Same size, other bytes: left alone.
    const juce::MemoryBlock sameSize (embeddedSize, true);
    manual.replaceWithData (sameSize.getData(), sameSize.getSize());
    // The file has the embedded size, so it stays as it is even though every byte differs.
    exportEmbeddedManual();
    juce::MemoryBlock kept;
    manual.loadFileAsData (kept);
    EXPECT_EQ (kept, sameSize);

    // Any other size: rewritten.
    manual.replaceWithText ("short");
    exportEmbeddedManual();
    // The five-byte file does not have the embedded size, so the export writes it again in full.
    EXPECT_EQ (manual.getSize(), static_cast<juce::int64> (embeddedSize));
}

TEST_F (Startup, MainComponentStartsFromTheWorkingCopy)
{
    auto saved = builtIn();
    saved->global.bytes[17] = 70;
    ASSERT_TRUE (saveSettingsFile (*saved, workingCopy().getFullPathName()));

    // Constructing the component loads the working copy written above and exports the manual.
    MainComponent main;

    EXPECT_EQ (main.getWidth(), 1280);
    EXPECT_EQ (main.getHeight(), 680);
    EXPECT_TRUE (sameImage (ShellTesting::currentImageOf (main), *saved));
    EXPECT_TRUE (DataFolder::manual().existsAsFile());
}

TEST_F (Startup, TheFileCommandsStartBothImagesFromTheWorkingCopy)
{
    auto saved = builtIn();
    saved->global.bytes[17] = 70;
    ASSERT_TRUE (saveSettingsFile (*saved, workingCopy().getFullPathName()));

    ScriptedDialogs dialogs;
    RecordingOpener opener;
    FileParts files (*current, *clean, dialogs, opener, false);
    // startUp fills both images from the working copy and gives the help part the manual's path.
    files.startUp();

    EXPECT_TRUE (sameImage (*current, *saved));
    EXPECT_TRUE (sameImage (*clean, *saved));
    EXPECT_EQ (files.help.getManualPath(), DataFolder::manual().getFullPathName());
    EXPECT_TRUE (DataFolder::manual().existsAsFile());
}

TEST_F (Startup, DraggingTheTitleStripMovesTheWindow)
{
    MainComponent main;
    main.setVisible (true);
    // Starts at -1, -1 so that a drag which never calls moveWindow fails the check.
    juce::Point<int> moved { -1, -1 };
    main.moveWindow = [&] (int x, int y) { moved = { x, y }; };

    // The point must hit a child in the title strip, not the main component itself.
    auto* strip = main.getComponentAt (900, 20);
    ASSERT_NE (strip, nullptr);
    ASSERT_NE (strip, &main);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto event = [&] (juce::Point<float> screen)
    {
        // The position is converted from screen to strip coordinates, and the press position is
        // fixed at 900, 20, so a drag to 930, 5 moves the window by 30, -15.
        return juce::MouseEvent (source, strip->getLocalPoint (nullptr, screen), {}, juce::MouseInputSource::defaultPressure,
                                 0.0f, 0.0f, 0.0f, 0.0f, strip, strip, juce::Time::getCurrentTime(),
                                 strip->getLocalPoint (nullptr, juce::Point<float> (900, 20)), juce::Time::getCurrentTime(), 1, false);
    };

    strip->mouseDown (event ({ 900, 20 }));
    strip->mouseDrag (event ({ 930, 5 }));
    EXPECT_EQ (moved, juce::Point<int> (30, -15));
}

// A file whose size differs from the manual's only above 32 bits is not the manual.
TEST_F (Startup, ManualSizeIsComparedInSixtyFourBits)
{
    ASSERT_TRUE (DataFolder::ensureExists());
    const auto manual = DataFolder::manual();
    const auto embeddedSize = static_cast<juce::int64> (BinaryData::Varnholt_QZ61Editor_Owners_Manual_pdfSize);
    // The low 32 bits of 2^32 + embeddedSize equal embeddedSize, so only a 64-bit size comparison
    // sees a different file.
    const juce::int64 sparseSize = (juce::int64 (1) << 32) + embeddedSize;

    manual.create();
    // truncate grows the empty file to the large size; where that fails, the test is skipped.
    if (::truncate (manual.getFullPathName().toRawUTF8(), static_cast<off_t> (sparseSize)) != 0)
        GTEST_SKIP() << "no sparse files here";

    exportEmbeddedManual();
    EXPECT_EQ (manual.getSize(), embeddedSize);
}

// The framework is shown no font folder while the embedded typeface is made,
// unless the user named one; the programs the editor starts see the
// environment as it was.
TEST (EmbeddedTypeface, IsTheEmbeddedFontAndLeavesTheFontFolderAsItWas)
{
    // Once with no font folder set and once with one the user named.
    for (const char* userFolder : { (const char*) nullptr, "/usr/share/fonts" })
    {
        SCOPED_TRACE (userFolder != nullptr ? userFolder : "none named");

        if (userFolder != nullptr)
            ::setenv ("JUCE_FONT_PATH", userFolder, 1);
        else
            ::unsetenv ("JUCE_FONT_PATH");

        const auto typeface = makeEmbeddedTypeface();

        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), EmbeddedResources::typefaceName);

        const char* after = std::getenv ("JUCE_FONT_PATH");
        // The variable must read back as it was before the typeface was made.
        EXPECT_EQ (after != nullptr ? juce::String (after) : juce::String(), juce::String (userFolder));
    }

    ::unsetenv ("JUCE_FONT_PATH");
}
