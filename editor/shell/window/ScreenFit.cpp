/*
 * Works out on the main display how big the main window is in pixels, how far it must shrink, and
 * where it sits centred. forWindow takes the desktop's scale, narrows the main display's area to
 * the window manager's work area where that is known, and hands both to WindowFit. centredTopLeft
 * and notice then read the stored fit.
 */
#include "shell/window/ScreenFit.h"

#include "desktop/FollowDesktopScale.h"
#include "desktop/X11DesktopSettings.h"

#include <cmath>

namespace
{
    juce::String sizeText (juce::Rectangle<int> size)
    {
        return juce::String (size.getWidth()) + "x" + juce::String (size.getHeight());
    }

    juce::String percent (double scale)
    {
        return juce::String (juce::roundToInt (scale * 100.0)) + " %";
    }
}

ScreenFit ScreenFit::forWindow (juce::Rectangle<int> size)
{
    ScreenFit screen;
    screen.desktopScale = FollowDesktopScale::pixelsPerPoint();

    // totalArea is in the framework's points, so it is scaled to display pixels to match the X
    // work area.
    if (const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        screen.workArea = (main->totalArea.toDouble() * main->scale).toNearestInt();

    // The work area spans every screen; the window opens on the main one.
    if (const auto area = X11DesktopSettings::workArea())
        screen.workArea = screen.workArea.isEmpty() ? *area : screen.workArea.getIntersection (*area);

    screen.fit = WindowFit::of (size, screen.desktopScale, screen.workArea);
    return screen;
}

juce::Point<int> ScreenFit::centredTopLeft (juce::Rectangle<int> size) const
{
    const auto pixels = WindowFit::pixelSize (size, windowScale());
    const auto topLeft = workArea.getCentre() - juce::Point<int> (pixels.getWidth() / 2, pixels.getHeight() / 2);

    // The framework places a window in its own points.
    const auto scale = windowScale();
    // The corner is kept at or below and right of the work area's top-left corner, so a window
    // larger than the area starts at the area's edge. It is then divided back into points.
    // Example: a 1920x1080 area and a 1280x800-pixel window give (320, 140) pixels, which at a
    // scale of 2 is (160, 70).
    return { (int) std::floor (juce::jmax (workArea.getX(), topLeft.x) / scale),
             (int) std::floor (juce::jmax (workArea.getY(), topLeft.y) / scale) };
}

std::string ScreenFit::notice (const std::string& program, juce::Rectangle<int> size) const
{
    // A window that was not drawn smaller gives no notice at all.
    if (! fit.isShrunk())
        return {};

    auto text = program + ": the window, " + sizeText (WindowFit::pixelSize (size, desktopScale)).toStdString()
              + " pixels at the desktop's scale, does not fit the screen's work area of " + sizeText (workArea).toStdString()
              + ": it is drawn at " + percent (fit.factor).toStdString() + " of that size";

    if (! fit.fitsWhole)
        text += ", the smallest it stays legible at, and still does not fit whole";

    return text + ".\n";
}
