// Gathers the desktop's scale settings and work area from the framework's own X connection and
// from the environment. `readScaleSettings` fills DesktopScale::Settings from three XSETTINGS
// integers, the root window's RESOURCE_MANAGER text and three environment variables. The X fields
// stay empty when no display is open, and off Linux and BSD. `workArea` reads _NET_WORKAREA for
// the current desktop, and both functions hold the framework's X lock around their X calls.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "X11DesktopSettings.h"

#include <cstdlib>
#include <string>

namespace X11DesktopSettings
{
namespace
{
    std::optional<std::string> environment (const char* name)
    {
        const char* value = std::getenv (name);

        // An empty variable counts as unset, just like an absent one.
        if (value == nullptr || *value == '\0')
            return std::nullopt;

        return std::string (value);
    }

   #if JUCE_LINUX || JUCE_BSD
    std::optional<int> integerSetting (juce::XWindowSystemUtilities::XSettings* settings, const char* name)
    {
        if (settings == nullptr)
            return std::nullopt;

        const auto setting = settings->getSetting (name);

        // A setting of any other type reads as unset.
        if (setting.type != juce::XWindowSystemUtilities::XSetting::Type::integer)
            return std::nullopt;

        return setting.integerValue;
    }

    ::Window rootOf (::Display* display)
    {
        auto& x11 = *juce::X11Symbols::getInstance();
        return x11.xRootWindow (display, x11.xDefaultScreen (display));
    }

    std::string resourcesOf (::Display* display)
    {
        auto& x11 = *juce::X11Symbols::getInstance();
        // Passing True asks only for an existing atom, so none is created; None means the server
        // has no such atom and no resources are set.
        const auto atom = x11.xInternAtom (display, "RESOURCE_MANAGER", True);

        if (atom == None)
            return {};

        // Read fresh rather than as the connection found it when it opened.
        juce::XWindowSystemUtilities::GetXProperty property (display, rootOf (display), atom, 0, 1 << 20, false, XA_STRING);

        // Format 8 means bytes, so numItems is the byte count and the text is taken by length
        // rather than up to a terminator. At most 1 << 20 32-bit units were requested.
        if (! property.success || property.data == nullptr || property.actualFormat != 8)
            return {};

        return std::string (reinterpret_cast<const char*> (property.data), property.numItems);
    }

    std::optional<long> cardinal (::Display* display, const char* name, long index)
    {
        auto& x11 = *juce::X11Symbols::getInstance();
        const auto atom = x11.xInternAtom (display, name, True);

        if (atom == None)
            return std::nullopt;

        juce::XWindowSystemUtilities::GetXProperty property (display, rootOf (display), atom, index, 1, false, XA_CARDINAL);

        // Exactly one 32-bit item must be at the index; Xlib hands format-32 data as longs, hence
        // the read as long.
        if (! property.success || property.data == nullptr || property.actualFormat != 32 || property.numItems != 1)
            return std::nullopt;

        return reinterpret_cast<const long*> (property.data)[0];
    }
   #endif
}

DesktopScale::Settings readScaleSettings()
{
    DesktopScale::Settings settings;

   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstance();

    if (auto* display = windowSystem->getDisplay())
    {
        // One lock covers the three XSETTINGS reads and the resources read.
        juce::XWindowSystemUtilities::ScopedXLock lock;
        auto* xsettings = windowSystem->getXSettings();
        settings.windowScalingFactor = integerSetting (xsettings, "Gdk/WindowScalingFactor");
        settings.xftDpi = integerSetting (xsettings, "Xft/DPI");
        settings.unscaledDpi = integerSetting (xsettings, "Gdk/UnscaledDPI");
        settings.resources = resourcesOf (display);
    }
   #endif

    settings.gdkScale = environment ("GDK_SCALE");
    settings.gdkDpiScale = environment ("GDK_DPI_SCALE");
    settings.qtScaleFactor = environment ("QT_SCALE_FACTOR");
    return settings;
}

std::optional<juce::Rectangle<int>> workArea()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return std::nullopt;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    // Without _NET_CURRENT_DESKTOP, desktop 0's area is read.
    const auto desktop = cardinal (display, "_NET_CURRENT_DESKTOP", 0).value_or (0);
    long values[4] {};

    for (long i = 0; i < 4; ++i)
    {
        // _NET_WORKAREA holds x, y, width and height per desktop, one 32-bit item each: desktop
        // 2's area is items 8 to 11. Any missing item gives no area.
        const auto value = cardinal (display, "_NET_WORKAREA", desktop * 4 + i);

        if (! value)
            return std::nullopt;

        values[i] = *value;
    }

    const juce::Rectangle<int> area ((int) values[0], (int) values[1], (int) values[2], (int) values[3]);

    // An area with zero or negative width or height counts as none.
    if (area.isEmpty())
        return std::nullopt;

    return area;
   #else
    return std::nullopt;
   #endif
}
}
