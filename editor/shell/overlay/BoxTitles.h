#pragma once

// The titles of the editor's message boxes.
namespace BoxTitle
{
    inline constexpr const char* info = "Info";
    inline constexpr const char* warning = "Warning";
}
