#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "shell/app/XDisplayCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

bool xDisplayCanBeOpened()
{
    const char* name = std::getenv ("DISPLAY");

    if (name == nullptr || *name == 0)
        return false;

    // The framework's own loading of the X library. When the display opens,
    // the framework's windows go on with the library loaded here, and unload
    // it when they are done.
    auto* x11 = juce::X11Symbols::getInstance();
    bool opened = false;

    if (x11->loadAllSymbols())
    {
        if (auto* display = x11->xOpenDisplay (name))
        {
            x11->xCloseDisplay (display);
            opened = true;
        }
    }

    if (! opened)
        juce::X11Symbols::deleteInstance();

    return opened;
}
