#pragma once

#include "DesktopScale.h"

#include <optional>

// Has the framework draw every window at the desktop's scale: its global
// scale factor makes up what its own reading of the display (XSETTINGS'
// window scaling factor only) leaves out. Message thread, before the first
// window; the scale is read once, at start.
namespace FollowDesktopScale
{
    // The desktop's scale, once followed; nothing when the desktop sets none
    // and the framework's own reading stands.
    std::optional<DesktopScale::Scale> atStart();

    // How many of the display's pixels a window's pixel takes now: the
    // framework's reading of the main display times its global factor.
    double pixelsPerPoint();
}
