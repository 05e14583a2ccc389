// The desktop's scale from what its three places say: the first that holds a
// usable setting decides, as the desktops set them.
#include <gtest/gtest.h>

#include "desktop/DesktopScale.h"

#include <optional>
#include <string>

namespace
{
    using DesktopScale::Settings;
    using DesktopScale::Source;

    // XSETTINGS gives Xft/DPI as dots per inch times 1024, so 96 dpi is 98304.
    constexpr int dpi (double dotsPerInch) { return (int) (dotsPerInch * 1024); }

    struct Case
    {
        const char* what;
        Settings settings;
        std::optional<double> factor;
        // Cases that name no source expect the scale to come from XSETTINGS.
        Source source = Source::xsettings;
    };

    Settings xsettings (std::optional<int> window, std::optional<int> xft, std::optional<int> unscaled = {})
    {
        Settings s;
        s.windowScalingFactor = window;
        s.xftDpi = xft;
        s.unscaledDpi = unscaled;
        return s;
    }

    Settings resources (const std::string& text)
    {
        Settings s;
        s.resources = text;
        return s;
    }

    Settings environment (std::optional<std::string> gdk, std::optional<std::string> gdkDpi, std::optional<std::string> qt)
    {
        Settings s;
        s.gdkScale = gdk;
        s.gdkDpiScale = gdkDpi;
        s.qtScaleFactor = qt;
        return s;
    }

    // Each place gives a different factor (XSETTINGS 96 dpi with factor 1, the resources 192 dpi,
    // GDK_SCALE 3), so the factor returned shows which place decided.
    Settings allThree()
    {
        auto s = xsettings (1, dpi (96));
        s.resources = "Xft.dpi:\t192\n";
        s.gdkScale = "3";
        return s;
    }
}

TEST (DesktopScale, TheFirstPlaceThatSaysDecides)
{
    // Clearing both XSETTINGS values hands the decision to the resources; replacing their text
    // with one that has no Xft.dpi hands it to the environment.
    auto noXSettings = allThree();
    noXSettings.windowScalingFactor.reset();
    noXSettings.xftDpi.reset();

    auto onlyEnvironment = noXSettings;
    onlyEnvironment.resources = "Xcursor.size:\t24\n";

    // Factors in these cases are the DPI over 96, times the window scaling factor when it is set,
    // or GDK_SCALE times GDK_DPI_SCALE. For example, 240 / 96 = 2.5, 144 / 96 = 1.5 and 2 × 0.75 =
    // 1.5. The result is rounded to a quarter, so 97 dpi gives 1.0 and 120 gives 1.25; 24 dpi
    // (0.25), a factor of 100, a factor of 0 and non-numbers give none.
    const Case cases[] = {
        { "nothing set", Settings(), std::nullopt },
        { "GNOME at 2x", xsettings (2, dpi (192), dpi (96)), 2.0 },
        { "GNOME at 2x, no unscaled DPI", xsettings (2, dpi (192)), 2.0 },
        { "GNOME at 2x with large text", xsettings (2, dpi (240), dpi (120)), 2.5 },
        { "Xfce at 192 dpi", xsettings (1, dpi (192)), 2.0 },
        { "Xfce at 144 dpi, no scaling factor", xsettings (std::nullopt, dpi (144)), 1.5 },
        { "a scaling factor alone", xsettings (2, std::nullopt), 2.0 },
        { "XSETTINGS at 1 hides the rest", allThree(), 1.0 },
        { "the X resources next", noXSettings, 2.0, Source::xResources },
        { "the environment last", onlyEnvironment, 3.0, Source::environment },
        { "GDK_SCALE", environment ("2", {}, {}), 2.0, Source::environment },
        { "GDK_SCALE with GDK_DPI_SCALE", environment ("2", "0.75", {}), 1.5, Source::environment },
        { "GDK_DPI_SCALE alone", environment ({}, "1.5", {}), 1.5, Source::environment },
        { "QT_SCALE_FACTOR", environment ({}, {}, "2"), 2.0, Source::environment },
        { "GDK before QT", environment ("1", {}, "2"), 1.0, Source::environment },
        { "rounded to a quarter", resources ("Xft.dpi: 97\n"), 1.0, Source::xResources },
        { "120 dpi is a quarter more", resources ("Xft.dpi: 120\n"), 1.25, Source::xResources },
        { "a scaling factor of 0 is none", xsettings (0, std::nullopt), std::nullopt },
        { "nonsense in the environment", environment ("two", {}, {}), std::nullopt },
        { "an absurd factor", environment ({}, {}, "100"), std::nullopt },
        { "too small a factor", resources ("Xft.dpi: 24\n"), std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto scale = DesktopScale::of (c.settings);
        // Whether there is a scale at all is compared first, so cases expecting none stop before
        // the factor is read.
        ASSERT_EQ (scale.has_value(), c.factor.has_value());

        if (! scale)
            continue;

        EXPECT_DOUBLE_EQ (scale->factor, *c.factor);
        EXPECT_EQ (scale->source, c.source);
    }
}

TEST (DesktopScale, ReadsXftDpiFromTheResourcesText)
{
    struct Row { const char* text; std::optional<double> dpi; };

    // Spaces around the key and colon are allowed, and a later Xft.dpi line wins over an earlier
    // one. The key must be exactly Xft.dpi, so the dpix and wildcard keys give nothing. A line
    // starting with an exclamation mark is not read, and a value that is not a number gives
    // nothing.
    const Row rows[] = {
        { "", std::nullopt },
        { "Xft.dpi:\t192\n", 192.0 },
        { "Xcursor.theme:\tAdwaita\nXft.dpi:  144\nXft.antialias:\t1\n", 144.0 },
        { "  Xft.dpi :\t120", 120.0 },
        { "Xft.dpi:\t96\nXft.dpi:\t192\n", 192.0 },
        { "Xft.dpix:\t192\n", std::nullopt },
        { "Xft.dpi:\tlarge\n", std::nullopt },
        { "*dpi:\t192\n", std::nullopt },
        { "! Xft.dpi:\t192\n", std::nullopt },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (DesktopScale::xftDpiIn (row.text), row.dpi);
    }
}
