#pragma once

#include <optional>
#include <string>

namespace keyflash
{

// Whether the X display the window would go on can be opened: nothing when
// it can, else one line that says it could not and names the display.
std::optional<std::string> whyNoDisplay();

} // namespace keyflash
