#pragma once

#include <string>

// Whether a program's window can go on an X display, found without a second
// connection: the framework's own is the one that counts.
namespace DisplayCheck
{
    // True when DISPLAY names a display; without it there is none to open.
    // The framework would otherwise try ":0". Asked before it starts.
    bool displayNamed();

    // True when the framework's own connection to the display is open; the
    // first call opens it. On the message thread, before any window is made.
    bool frameworkDisplayOpened();

    // "<command>: no X display could be opened (DISPLAY is ...)", without the
    // line's end, for the value of DISPLAY given (null when it is not set).
    std::string noDisplayLine (const std::string& command, const char* displayVariable);
}
