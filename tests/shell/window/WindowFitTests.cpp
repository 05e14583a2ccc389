// The main window's factor on a screen too small for it at the desktop's
// scale: as large as fits the work area, never below the legible floor.
#include <gtest/gtest.h>

#include "shell/window/ScreenFit.h"
#include "shell/window/WindowFit.h"

namespace
{
    // The editor's size in points at factor 1: 1280 wide and 680 high.
    const juce::Rectangle<int> editor { 1280, 680 };
}

TEST (WindowFit, ShrinksUntilTheWholeWindowFitsTheWorkArea)
{
    struct Case
    {
        const char* what;
        double desktopScale;
        juce::Rectangle<int> workArea;
        double factor;
        bool fitsWhole;
    };

    // 1024x768 gives 1024 / 1280 = 0.8 from the width, and 1366x668 is limited by height, 668 /
    // 680. At 2x on 1920x1080 the window is 2560x1360 pixels, and min(1920 / 2560, 1080 / 1360) =
    // 0.75; at 2x on 3840x2160 it fits. 800x600 would need 800 / 1280 = 0.625 and stops at the
    // floor instead. At scale 0.5 the factor stays 1.0 though 640x340 pixels exceed 600x300.
    const Case cases[] = {
        { "room enough", 1.0, { 1920, 1080 }, 1.0, true },
        { "exactly enough", 1.0, { 1280, 680 }, 1.0, true },
        { "1024x768", 1.0, { 1024, 768 }, 0.8, true },
        { "1366x768 less a panel of 100", 1.0, { 0, 100, 1366, 668 }, 668.0 / 680.0, true },
        { "2x on 1920x1080", 2.0, { 1920, 1080 }, 0.75, true },
        { "2x on 3840x2160", 2.0, { 3840, 2160 }, 1.0, true },
        { "800x600 stops at the floor", 1.0, { 800, 600 }, WindowFit::smallestLegible, false },
        { "a small desktop scale is not raised", 0.5, { 600, 300 }, 1.0, false },
        { "no work area known", 1.0, {}, 1.0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto fit = WindowFit::of (editor, c.desktopScale, c.workArea);
        EXPECT_NEAR (fit.factor, c.factor, 1e-6);
        EXPECT_EQ (fit.fitsWhole, c.fitsWhole);
        EXPECT_EQ (fit.isShrunk(), c.factor < 1.0);

        // The pixel check applies only where the window fits whole and a work area is known.
        if (c.fitsWhole && ! c.workArea.isEmpty())
        {
            // Pixels come from the desktop scale times the fit's factor.
            const auto size = WindowFit::pixelSize (editor, c.desktopScale * fit.factor);
            EXPECT_LE (size.getWidth(), c.workArea.getWidth());
            EXPECT_LE (size.getHeight(), c.workArea.getHeight());
        }
    }
}

// Where the framework's rounding of the size would run over by a pixel.
TEST (WindowFit, TheRoundedSizeStaysInside)
{
    // Each width from 1000 to 1279 at height 768 limits by width, so the rounded pixel width must
    // land on the work area's width or one pixel below it.
    for (int width = 1000; width < 1280; ++width)
    {
        const auto fit = WindowFit::of (editor, 1.0, { width, 768 });
        EXPECT_LE (WindowFit::pixelSize (editor, fit.factor).getWidth(), width) << width;
        EXPECT_GE (WindowFit::pixelSize (editor, fit.factor).getWidth(), width - 1) << width;
    }
}

TEST (ScreenFit, SaysOnStandardErrorOnlyWhenTheWindowWasShrunk)
{
    ScreenFit screen;
    screen.workArea = { 1024, 768 };
    screen.fit = WindowFit::of (editor, 1.0, screen.workArea);
    // 1024 / 1280 = 0.8, shown as 80 %.
    EXPECT_EQ (screen.notice ("qz61-editor", editor),
               "qz61-editor: the window, 1280x680 pixels at the desktop's scale, does not fit the screen's work area "
               "of 1024x768: it is drawn at 80 % of that size.\n");

    screen.workArea = { 800, 600 };
    screen.fit = WindowFit::of (editor, 1.0, screen.workArea);
    EXPECT_NE (screen.notice ("qz61-editor", editor).find ("the smallest it stays legible at, and still does not fit whole."),
               std::string::npos);

    screen.workArea = { 1920, 1080 };
    screen.fit = WindowFit::of (editor, 1.0, screen.workArea);
    // A window that fits unshrunk gives no notice.
    EXPECT_EQ (screen.notice ("qz61-editor", editor), "");
}

// Centred in the work area, in the window's own points; a window that does
// not fit whole keeps its top-left corner, and its title strip, on the screen.
TEST (ScreenFit, CentresTheWindowInTheWorkArea)
{
    ScreenFit screen;
    screen.workArea = { 0, 40, 1920, 1040 };
    screen.fit = WindowFit::of (editor, 1.0, screen.workArea);
    // (1920 - 1280) / 2 = 320 across, and 40 + (1040 - 680) / 2 = 220 down.
    EXPECT_EQ (screen.centredTopLeft (editor), juce::Point<int> (320, 220));

    screen.workArea = { 0, 0, 1024, 768 };
    screen.fit = WindowFit::of (editor, 1.0, screen.workArea);
    // At factor 0.8 the window is 1024x544 pixels: there is no room across, and (768 - 544) / 2 =
    // 112 pixels down, which in the window's points is 112 / 0.8 = 140.
    EXPECT_EQ (screen.centredTopLeft (editor), juce::Point<int> (0, 140));

    screen.workArea = { 0, 30, 800, 570 };
    screen.fit = WindowFit::of (editor, 1.0, screen.workArea);
    EXPECT_EQ (screen.centredTopLeft (editor), juce::Point<int> (0, 80));
}
