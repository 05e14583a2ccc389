#pragma once

#include "desktop/WindowIcon.h"

namespace keyflash
{

// Keyflash's icon as the desktop's icon theme has it (drawn by the same
// routine), at the window icon's size: made by the build.
extern const WindowIcon::Pixels windowIcon;

} // namespace keyflash
