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
}
