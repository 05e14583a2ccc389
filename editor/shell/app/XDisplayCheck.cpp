#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "shell/app/XDisplayCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

bool xDisplayNamed()
{
    const char* name = std::getenv ("DISPLAY");
    return name != nullptr && *name != 0;
}

bool frameworkDisplayOpened()
{
    // When the display does not open, the framework unloads the X library and
    // keeps a null display; it makes no window then.
    return juce::XWindowSystem::getInstance()->getDisplay() != nullptr;
}
