/*
 * Turns the desktop's scale settings into one factor. `of` asks XSETTINGS first, then Xft.dpi in
 * the X resources, then the environment, and the first reader that returns a value decides. Each
 * reader ends in `usable`, which rounds to quarter steps and rejects anything non-finite or
 * outside 0.5 to 8, so an unusable value in an earlier place lets a later place decide. `numberIn`
 * parses the environment strings and resource values strictly, and `xftDpiIn` serves the resources
 * reader.
 */
#include "DesktopScale.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace DesktopScale
{
namespace
{
    constexpr double baseDpi = 96.0;
    constexpr double dpiUnit = 1024.0;
    constexpr double smallest = 0.5, largest = 8.0;

    std::optional<double> usable (double factor)
    {
        if (! std::isfinite (factor))
            return std::nullopt;

        // Rounds to the nearest quarter: 1.6 gives round(6.4) = 6, so 1.5; 1.875 gives round(7.5)
        // = 8, so 2.0, since std::round takes halves away from zero.
        const auto rounded = std::round (factor * 4.0) / 4.0;

        // The range is checked after rounding, so 0.4 becomes round(1.6) / 4 = 0.5 and passes.
        if (rounded < smallest || rounded > largest)
            return std::nullopt;

        return rounded;
    }

    std::optional<double> positive (const std::optional<int>& value)
    {
        // Zero and negative values count as unset, so none of them can become a divisor below.
        if (value && *value > 0)
            return static_cast<double> (*value);

        return std::nullopt;
    }

    // The whole text as a number, blanks around it allowed.
    std::optional<double> numberIn (const std::string& text)
    {
        const char* start = text.c_str();
        char* end = nullptr;
        // strtod reports overflow only through errno, so errno is cleared first; a text such as
        // 1e999 is then rejected.
        errno = 0;
        const double value = std::strtod (start, &end);

        // end == start means no number was read at all, which also covers an empty or all-blank
        // text.
        if (end == start || errno != 0)
            return std::nullopt;

        // Trailing blanks are skipped; anything else after the number rejects the whole text.
        while (*end != '\0' && std::isspace (static_cast<unsigned char> (*end)))
            ++end;

        if (*end != '\0')
            return std::nullopt;

        return value;
    }

    std::optional<double> numberIn (const std::optional<std::string>& text)
    {
        return text ? numberIn (*text) : std::nullopt;
    }

    // GTK's reading: the window scale, times the fonts' dots per inch over
    // 96. The unscaled value is the fonts' own; without it, Xft/DPI holds the
    // window scale already.
    std::optional<double> fromXSettings (const Settings& s)
    {
        const auto window = positive (s.windowScalingFactor);
        const auto xft = positive (s.xftDpi);

        if (! window && ! xft)
            return std::nullopt;

        // With only Xft/DPI set, the window scale counts as 1.
        const double windowScale = window.value_or (1.0);
        double fonts = 1.0;

        // Example: window 2 with UnscaledDPI 98304 (96 × 1024) gives fonts 1 and factor 2. Without
        // UnscaledDPI, Xft/DPI 196608 (192 × 1024) / 1024 / 96 / 2 also gives fonts 1, so the
        // factor is again 2.
        if (const auto unscaled = positive (s.unscaledDpi))
            fonts = *unscaled / dpiUnit / baseDpi;
        else if (xft)
            fonts = *xft / dpiUnit / baseDpi / windowScale;

        return usable (windowScale * fonts);
    }

    std::optional<double> fromResources (const Settings& s)
    {
        // Example: Xft.dpi 144 gives 144 / 96 = 1.5.
        if (const auto dpi = xftDpiIn (s.resources))
            return usable (*dpi / baseDpi);

        return std::nullopt;
    }

    std::optional<double> fromEnvironment (const Settings& s)
    {
        const auto gdk = numberIn (s.gdkScale);
        const auto gdkDpi = numberIn (s.gdkDpiScale);

        // Either GDK variable is enough, and the absent one counts as 1, so GDK_SCALE=2 with
        // GDK_DPI_SCALE=0.5 gives 1. Once either parses, QT_SCALE_FACTOR is not consulted, even
        // when the product is unusable.
        if (gdk || gdkDpi)
            return usable (gdk.value_or (1.0) * gdkDpi.value_or (1.0));

        if (const auto qt = numberIn (s.qtScaleFactor))
            return usable (*qt);

        return std::nullopt;
    }
}

std::optional<Scale> of (const Settings& settings)
{
    if (const auto factor = fromXSettings (settings))
        return Scale { *factor, Source::xsettings };

    if (const auto factor = fromResources (settings))
        return Scale { *factor, Source::xResources };

    if (const auto factor = fromEnvironment (settings))
        return Scale { *factor, Source::environment };

    return std::nullopt;
}

std::optional<double> xftDpiIn (const std::string& resources)
{
    std::istringstream lines (resources);
    std::optional<double> found;

    // "Xft.dpi:\t192"; a later line wins, as in the resource database.
    for (std::string line; std::getline (lines, line);)
    {
        // A line matches only when it starts, after blanks, with this exact case-sensitive name
        // and then a colon after optional blanks. A longer name such as Xft.dpiX fails at the
        // colon check.
        const std::string name = "Xft.dpi";
        auto at = line.find_first_not_of (" \t");

        if (at == std::string::npos || line.compare (at, name.size(), name) != 0)
            continue;

        at = line.find_first_not_of (" \t", at + name.size());

        if (at == std::string::npos || line[at] != ':')
            continue;

        // A later matching line whose value does not parse leaves the earlier value in place.
        if (const auto value = numberIn (line.substr (at + 1)))
            found = *value;
    }

    return found;
}

const char* nameOf (Source source)
{
    switch (source)
    {
        case Source::xsettings:   return "XSETTINGS";
        case Source::xResources:  return "the X resources' Xft.dpi";
        case Source::environment: return "the environment";
    }

    // Reached only for a value outside the three enumerators.
    return "";
}
}
