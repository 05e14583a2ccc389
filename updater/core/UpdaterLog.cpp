/*
 * Writes each log line to standard error, with a prefix.
 */
#include "core/UpdaterLog.h"

#include <cstdio>

namespace keyflash
{

void updaterLog (std::string_view line)
{
    // The length bound is needed because a string_view need not end in a null.
    std::fprintf (stderr, "Keyflash: %.*s\n", static_cast<int> (line.size()), line.data());
}

} // namespace keyflash
