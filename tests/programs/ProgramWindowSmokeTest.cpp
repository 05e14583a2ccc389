// Starts each real program on the X display and checks its main window from
// the outside, as the window system sees it: what both programs show alike.
#include <gtest/gtest.h>

#include "art/IconArt.h"
#include "resources/EmbeddedResources.h"
#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/WindowManagerHints.h"
#include "support/X11Windows.h"

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace
{
struct Program
{
    const char* name;
    const char* path;
    const char* title;
    int width, height;
    std::function<juce::Image (int width, int height)> icon;   // the icon's picture at the size the window gives
    const char* desktopEntry;                                 // in the source's packaging folder
};

void PrintTo (const Program& program, std::ostream* out)
{
    *out << program.name;
}

// The editor's icon art, as the framework scales it to the window's size.
juce::Image editorIcon (int width, int height)
{
    const auto art = juce::ImageFileFormat::loadFrom (BinaryData::icon_png, BinaryData::icon_pngSize);
    return art.convertedToFormat (juce::Image::ARGB).rescaled (width, height, juce::Graphics::highResamplingQuality);
}

juce::Image keyflashIcon (int width, int height)
{
    juce::Image picture (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (picture);
    IconArt::keyflash (g, picture.getBounds().toFloat());
    return picture;
}

const Program programs[] = {
    { "Editor", QZ61_EDITOR_PATH, "Varnholt QZ61 Editor", 1280, 680, editorIcon,
      "qz61-editor/example.varnholt.qz61editor.desktop" },
    { "Keyflash", KEYFLASH_PATH, "Varnholt QZ61 Firmware Update V2.0.0", 560, 250, keyflashIcon,
      "keyflash/example.varnholt.keyflash.desktop" },
};

// The value of a key in a desktop entry's main group; empty when it has none.
std::string desktopEntryValue (const char* entry, const std::string& key)
{
    const auto text = juce::File (QZ61_SOURCE_DIR "/packaging").getChildFile (entry).loadFileAsString();
    const auto group = text.fromFirstOccurrenceOf ("[Desktop Entry]\n", false, false).upToFirstOccurrenceOf ("\n[", false, false);

    for (const auto& line : juce::StringArray::fromLines (group))
        if (line.startsWith (juce::String (key) + "="))
            return line.fromFirstOccurrenceOf ("=", false, false).toStdString();

    return {};
}

// The program started, its window shown.
class ProgramWindow : public testing::TestWithParam<Program>
{
protected:
    X11Windows::Connection display = X11Windows::connect();
    std::optional<ChildProgram> program;
    Window window = 0;

    void SetUp() override
    {
        if (display == nullptr)
            GTEST_SKIP() << "no X display";

        XSetErrorHandler (X11Windows::ignoreErrors);
        program.emplace (GetParam().path);
        ASSERT_TRUE (program->started());

        window = X11Windows::waitForViewable (display.get(), GetParam().title, X11Windows::programStartCeiling);
        ASSERT_NE (window, 0u) << "the window did not appear; exit status "
                               << program->waitForExit (std::chrono::milliseconds (0)) << " (-1: still running)";
    }
};
} // namespace

// Fixed at its size: its size hints' minimum and maximum are that size, so a
// window manager offers neither a maximise button nor a resize border.
TEST_P (ProgramWindow, IsFixedAtItsSize)
{
    const auto& expected = GetParam();
    XWindowAttributes attributes {};
    ASSERT_TRUE (XGetWindowAttributes (display.get(), window, &attributes));
    EXPECT_EQ (attributes.width, expected.width);
    EXPECT_EQ (attributes.height, expected.height);

    std::optional<XSizeHints> limits;
    ASSERT_TRUE (pollUntil ([&] { return (limits = WindowManagerHints::sizeLimits (display.get(), window)).has_value(); },
                            std::chrono::seconds (30)));
    EXPECT_EQ (limits->min_width, expected.width);
    EXPECT_EQ (limits->max_width, expected.width);
    EXPECT_EQ (limits->min_height, expected.height);
    EXPECT_EQ (limits->max_height, expected.height);
}

// The window system gets the program's own icon art for the window, as the
// task bar and the window switcher show it, drawn as the installed icons are.
TEST_P (ProgramWindow, GivesTheWindowSystemItsIcon)
{
    std::vector<unsigned long> icon;
    ASSERT_TRUE (pollUntil ([&] { return (icon = WindowManagerHints::icon (display.get(), window)).size() > 2; },
                            std::chrono::seconds (30))) << "no _NET_WM_ICON";

    const auto width = static_cast<int> (icon[0]), height = static_cast<int> (icon[1]);
    ASSERT_EQ (width, height);
    ASSERT_GE (width, 48);
    ASSERT_EQ (icon.size(), static_cast<std::size_t> (2 + width * height));

    const auto expected = GetParam().icon (width, height);
    ASSERT_EQ (expected.getWidth(), width);
    ASSERT_EQ (expected.getHeight(), height);

    int different = 0;

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((icon[static_cast<std::size_t> (2 + y * width + x)] & 0xFFFFFFFFul) != expected.getPixelAt (x, y).getARGB())
                ++different;

    EXPECT_EQ (different, 0) << "pixels unlike the program's icon art";

    // The art itself, not an empty picture: the dark tile fills the middle.
    EXPECT_EQ (expected.getPixelAt (width / 2, height / 2).getAlpha(), 255);
}

// A dock groups the running window with its menu entry by the window's class,
// which the entry names in StartupWMClass.
TEST_P (ProgramWindow, SetsTheClassItsDesktopEntryNames)
{
    const auto named = desktopEntryValue (GetParam().desktopEntry, "StartupWMClass");
    ASSERT_FALSE (named.empty()) << GetParam().desktopEntry << " names no StartupWMClass";

    XClassHint hint {};
    ASSERT_TRUE (pollUntil ([&] { return XGetClassHint (display.get(), window, &hint) != 0; }, std::chrono::seconds (30)));
    const std::string windowClass = hint.res_class != nullptr ? hint.res_class : "";
    XFree (hint.res_name);
    XFree (hint.res_class);

    EXPECT_EQ (windowClass, named);
}

INSTANTIATE_TEST_SUITE_P (BothPrograms, ProgramWindow, testing::ValuesIn (programs),
                          [] (const testing::TestParamInfo<Program>& row) { return std::string (row.param.name); });
