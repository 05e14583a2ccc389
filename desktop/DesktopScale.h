#pragma once

#include <optional>
#include <string>

// How much larger than at 96 dots per inch the desktop wants windows drawn,
// from what it says in three places, asked in this order: the XSETTINGS
// manager (Gdk/WindowScalingFactor, Xft/DPI, Gdk/UnscaledDPI), Xft.dpi in
// the X resources, then the environment (GDK_SCALE and GDK_DPI_SCALE, else
// QT_SCALE_FACTOR). The first place that holds a usable setting decides.
// Pure: the caller reads the settings.
namespace DesktopScale
{
    // What the desktop says; each value is absent where it is not set.
    struct Settings
    {
        // XSETTINGS; the two dots-per-inch values in 1024ths, as they are sent.
        std::optional<int> windowScalingFactor;
        std::optional<int> xftDpi;
        std::optional<int> unscaledDpi;

        // The X resources (the root window's RESOURCE_MANAGER), as text.
        std::string resources;

        // The environment.
        std::optional<std::string> gdkScale, gdkDpiScale, qtScaleFactor;
    };

    enum class Source { xsettings, xResources, environment };

    struct Scale
    {
        double factor = 1.0;
        Source source = Source::xsettings;
    };

    // Nothing when no place holds a usable setting. A factor is rounded to
    // quarter steps, at which the art scales cleanly; one outside 0.5 to 8
    // is taken for no setting.
    std::optional<Scale> of (const Settings& settings);

    // The value of "Xft.dpi" in X resources text, if any.
    std::optional<double> xftDpiIn (const std::string& resources);

    // The place, as a user names it: "XSETTINGS", "the X resources' Xft.dpi", "the environment".
    const char* nameOf (Source source);
}
