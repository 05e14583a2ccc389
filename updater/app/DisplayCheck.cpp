/*
 * Opens the default X display and closes it again at once; when it cannot, returns one line that
 * names DISPLAY's value, or says it is unset or empty.
 */
#include "app/DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace keyflash
{

std::optional<std::string> whyNoDisplay()
{
    if (auto* display = ::XOpenDisplay (nullptr))
    {
        ::XCloseDisplay (display);
        return std::nullopt;
    }

    const char* name = std::getenv ("DISPLAY");
    const std::string which = name == nullptr || name[0] == 0 ? std::string ("DISPLAY is not set")
                                                               : "DISPLAY is \"" + std::string (name) + "\"";
    return "keyflash: no X display could be opened (" + which + "); Keyflash needs an X display or Xwayland.";
}

} // namespace keyflash
