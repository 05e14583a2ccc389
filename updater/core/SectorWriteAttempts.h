#pragma once

#include <cstdint>

namespace keyflash
{

// How the drivers that erase sectors themselves write one: up to `attempts`
// times erase, then program. A failed erase ends it at once; a failed
// programming puts the image position back and starts over with the erase.
template <typename Erase, typename Program>
bool eraseAndProgram (int attempts, std::uint64_t& dataProgress, Erase&& erase, Program&& program)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (! erase())
            return false;

        const auto progress = dataProgress;

        if (program())
            return true;

        dataProgress = progress;
    }

    return false;
}

} // namespace keyflash
