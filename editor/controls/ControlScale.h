#pragma once

// The faders' and knobs' internal value 0 to 100 on the MIDI range 0 to 127.
namespace ControlScale
{
    // What a move reports and the value boxes show: rounded.
    inline int rounded (double value) noexcept   { return (int) (value / 100.0 * 127.0 + 0.5); }

    // What a locked press reports: truncated.
    inline int truncated (double value) noexcept { return (int) (value / 100.0 * 127.0); }
}
