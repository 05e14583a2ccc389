#pragma once

// The texts the link reports and shows, as the user reads them.
namespace LinkText
{
    inline constexpr const char* ok = "ok";
    inline constexpr const char* cancelled = "Transmission cancelled.";
    inline constexpr const char* busyCancelled = "Device is busy, transmission cancelled.";
    inline constexpr const char* lost = "Device is lost.";
    inline constexpr const char* restart = "Device is busy, please restart it and try again.";
    inline constexpr const char* warningTitle = "Warning";

    // Said once on standard error, the first time no port is found.
    inline constexpr const char* noPorts = "No MIDI ports found (is there an ALSA sequencer, /dev/snd/seq?); "
                                           "the editor lists a keyboard once its ports appear.";
}
