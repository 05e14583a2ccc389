#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "desktop/DisplayCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

bool DisplayCheck::displayNamed()
{
    const char* name = std::getenv ("DISPLAY");
    return name != nullptr && *name != 0;
}

bool DisplayCheck::frameworkDisplayOpened()
{
    // When the display does not open, the framework unloads the X library and
    // keeps a null display; it makes no window then.
    return juce::XWindowSystem::getInstance()->getDisplay() != nullptr;
}

std::string DisplayCheck::noDisplayLine (const std::string& command, const char* displayVariable)
{
    const std::string display = displayVariable != nullptr ? displayVariable : "";

    return command + ": no X display could be opened"
         + (display.empty() ? std::string (" (DISPLAY is not set)") : " (DISPLAY is \"" + display + "\")");
}
