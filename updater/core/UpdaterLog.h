#pragma once

#include <string_view>

namespace keyflash
{

// The updater's debug log (standard error): one line per call.
void updaterLog (std::string_view line);

} // namespace keyflash
