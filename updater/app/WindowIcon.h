#pragma once

#include <juce_graphics/juce_graphics.h>

namespace keyflash
{

// Keyflash's icon as the desktop's icon theme has it (drawn by the same
// routine), at the size the window hands to the window manager.
juce::Image windowIcon();

} // namespace keyflash
