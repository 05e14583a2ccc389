/*
 * Reads the desktop's scale once and sets the framework's global factor so that the primary
 * display's scale ends up matching it. `pixelsPerPoint` reads that combined scale back.
 */
#include "FollowDesktopScale.h"

#include "X11DesktopSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace FollowDesktopScale
{
std::optional<DesktopScale::Scale> atStart()
{
    const auto scale = DesktopScale::of (X11DesktopSettings::readScaleSettings());

    if (! scale)
        return std::nullopt;

    auto& desktop = juce::Desktop::getInstance();
    const auto* main = desktop.getDisplays().getPrimaryDisplay();

    if (main == nullptr || main->scale <= 0.0)
        return std::nullopt;

    // What the framework applies of its own, without the global factor.
    const double own = main->scale / (double) desktop.getGlobalScaleFactor();

    // Example: the framework reads 1 under global 1 and the desktop wants 1.5, so own is 1 and
    // global becomes 1.5. A framework reading of 2 with a desktop of 2 leaves global at 1.
    if (own > 0.0)
        desktop.setGlobalScaleFactor ((float) (scale->factor / own));

    return scale;
}

double pixelsPerPoint()
{
    const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return main != nullptr && main->scale > 0.0 ? main->scale : 1.0;
}
}
