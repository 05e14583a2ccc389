// Starts each real program on X servers of the test's own, under a window
// manager, as a desktop sets its scale, and looks at its window from the
// outside: its size, its picture beside the one at scale 1, and on a small
// screen whether all of it can be reached.
#include <gtest/gtest.h>

#include "support/ChildProgram.h"
#include "support/OwnScreen.h"
#include "support/PollUntil.h"
#include "support/ScratchFolder.h"
#include "support/ScreenPictures.h"
#include "support/X11Windows.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace
{
using namespace std::chrono_literals;

// A program's window, drawn fully, may take long to come on a busy machine.
constexpr std::chrono::seconds drawnCeiling { 120 };

struct Program
{
    const char* name;
    const char* path;
    const char* title;
    int width, height;   // at scale 1
};

void PrintTo (const Program& program, std::ostream* out)
{
    *out << program.name;
}

const Program programs[] = {
    { "Editor", QZ61_EDITOR_PATH, "Varnholt QZ61 Editor", 1280, 680 },
    { "Keyflash", KEYFLASH_PATH, "Varnholt QZ61 Firmware Update V2.0.0", 560, 250 },
};

// What a desktop says of its scale: its XSETTINGS, its X resources, the
// programs' environment. Each is the only one that sets a scale.
struct Desktop
{
    const char* name;
    const char* settings;
    const char* resources;
    ProcessArguments::Changes environment;
};

void PrintTo (const Desktop& desktop, std::ostream* out)
{
    *out << desktop.name;
}

// The theme alone: the scale comes from elsewhere.
constexpr const char* themeOnly = "Net/ThemeName \"Adwaita\"\n";

// No variable of the test's own environment sets a scale.
ProcessArguments::Changes withoutScaleVariables (ProcessArguments::Changes changes)
{
    for (const auto* variable : { "GDK_SCALE", "GDK_DPI_SCALE", "QT_SCALE_FACTOR" })
        changes.emplace (variable, std::nullopt);

    return changes;
}

const Desktop atScaleOne { "ScaleOne", "Net/ThemeName \"Adwaita\"\nGdk/WindowScalingFactor 1\n", "", {} };

const Desktop atScaleTwo[] = {
    // GNOME: the window factor, and the DPI before it.
    { "XSettingsWindowFactor", "Gdk/WindowScalingFactor 2\nGdk/UnscaledDPI 98304\nXft/DPI 196608\n", "", {} },
    // Xfce, KDE: the font DPI alone.
    { "XSettingsDpi", "Xft/DPI 196608\n", "", {} },
    { "XResources", themeOnly, "Xft.dpi:\t192\n", {} },
    { "GdkScale", themeOnly, "", { { "GDK_SCALE", "2" } } },
};

// A program started on a screen of its own as a desktop sets it up, its
// window shown.
class ProgramOnItsScreen
{
public:
    ProgramOnItsScreen (const Program& program, int width, int height, const Desktop& desktop)
        : screen (width, height)
    {
        if (! screen.started())
            return;

        XSetErrorHandler (X11Windows::ignoreErrors);

        if (desktop.resources[0] != 0)
            screen.setResources (desktop.resources);

        if (! screen.startSettingsManager (desktop.settings, scratch.file ("xsettings.conf").getFullPathName().toStdString())
            || ! screen.startWindowManager())
            return;

        auto environment = withoutScaleVariables (desktop.environment);
        environment.merge (screen.environment());
        environment["XDG_CONFIG_HOME"] = scratch.file ("config").getFullPathName().toStdString();
        environment["XDG_DATA_HOME"] = scratch.file ("data").getFullPathName().toStdString();

        child.emplace (program.path, std::vector<std::string>(), environment, errorsFile().getFullPathName().toStdString());
        window = X11Windows::waitForViewable (screen.display(), program.title, X11Windows::programStartCeiling);
    }

    // The window shown; a test asks nothing more when it is not.
    bool shown() const noexcept   { return window != 0; }

    Display* display() const noexcept   { return screen.display(); }

    juce::Rectangle<int> windowSize() const
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes (display(), window, &attributes);
        return { attributes.width, attributes.height };
    }

    // Where the window's frame (or the window, unframed) lies on the screen.
    juce::Rectangle<int> frameOnScreen() const
    {
        const auto root = DefaultRootWindow (display());
        auto top = window;

        while (X11Windows::parentOf (display(), top) != root && X11Windows::parentOf (display(), top) != 0)
            top = X11Windows::parentOf (display(), top);

        XWindowAttributes attributes {};
        XGetWindowAttributes (display(), top, &attributes);
        return { attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                 attributes.height + 2 * attributes.border_width };
    }

    juce::Image picture() const   { return ScreenPictures::of (display(), window, windowSize()); }

    juce::String errors() const   { return errorsFile().loadFileAsString(); }

private:
    juce::File errorsFile() const   { return scratch.file ("errors"); }

    ScratchFolder scratch { "desktop-scale" };
    OwnScreen screen;
    std::optional<ChildProgram> child;
    Window window = 0;
};

using ProgramAndDesktop = std::tuple<Program, Desktop>;

std::string rowName (const testing::TestParamInfo<ProgramAndDesktop>& row)
{
    return std::string (std::get<0> (row.param).name) + "_" + std::get<1> (row.param).name;
}

class AtTheDesktopsScale : public testing::TestWithParam<ProgramAndDesktop>
{
};

class OnASmallScreen : public testing::TestWithParam<ProgramAndDesktop>
{
};
} // namespace

// At a scale of 2, however the desktop sets it, the window is twice as wide
// and high, and shows what it shows at scale 1, drawn at twice the size.
TEST_P (AtTheDesktopsScale, TheWindowIsDrawnTwiceAsLarge)
{
    const auto& [program, desktop] = GetParam();

    ProgramOnItsScreen plain (program, 1920, 1080, atScaleOne);
    ProgramOnItsScreen scaled (program, 3840, 2160, desktop);
    ASSERT_TRUE (plain.shown());
    ASSERT_TRUE (scaled.shown()) << scaled.errors();

    EXPECT_EQ (plain.windowSize(), juce::Rectangle<int> (program.width, program.height));
    ASSERT_EQ (scaled.windowSize(), juce::Rectangle<int> (2 * program.width, 2 * program.height));

    // Both drawn, the large one brought down to the small one's size is
    // like it but for the edges of the type (below 1 here; an unpainted or
    // half-size picture is off by 60 and more).
    constexpr double likeness = 6.0;
    double difference = 255.0;

    EXPECT_TRUE (pollUntil ([&]
    {
        const auto small = plain.picture();
        difference = ScreenPictures::meanDifference (ScreenPictures::resized (scaled.picture(), program.width, program.height), small);
        return difference < likeness;
    }, drawnCeiling)) << "the pictures differ by " << difference << " on average";
}

INSTANTIATE_TEST_SUITE_P (BothPrograms, AtTheDesktopsScale,
                          testing::Combine (testing::ValuesIn (programs), testing::ValuesIn (atScaleTwo)), rowName);

// On a screen of 1024x768 the whole window lies on the screen, every corner
// of it; the editor's, too large there at scale 1 and at 2, is drawn smaller
// and says so on standard error.
TEST_P (OnASmallScreen, AllOfTheWindowLiesOnTheScreen)
{
    const auto& [program, desktop] = GetParam();
    constexpr int width = 1024, height = 768;

    ProgramOnItsScreen run (program, width, height, desktop);
    ASSERT_TRUE (run.shown()) << run.errors();

    const auto frame = run.frameOnScreen();
    EXPECT_TRUE (juce::Rectangle<int> (width, height).contains (frame)) << frame.toString();

    const auto notice = "does not fit the screen's work area of 1024x768: it is drawn at ";

    if (program.width > width)
    {
        EXPECT_EQ (run.windowSize(), juce::Rectangle<int> (1024, 544));
        EXPECT_TRUE (pollUntil ([&] { return run.errors().contains (notice); }, drawnCeiling)) << run.errors();
    }
    else
    {
        EXPECT_EQ (run.windowSize(), juce::Rectangle<int> (program.width, program.height));
        EXPECT_FALSE (run.errors().contains ("does not fit")) << run.errors();
    }
}

const Desktop xResourcesAtTwo { "ScaleTwo", themeOnly, "Xft.dpi:\t192\n", {} };

INSTANTIATE_TEST_SUITE_P (BothPrograms, OnASmallScreen,
                          testing::Values (ProgramAndDesktop { programs[0], atScaleOne },
                                           ProgramAndDesktop { programs[0], xResourcesAtTwo },
                                           ProgramAndDesktop { programs[1], atScaleOne }),
                          rowName);
