#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "shell/app/DisplayLossWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <dlfcn.h>
#include <utility>

namespace
{
    // Xlib's own, from the library the framework loaded; the second is
    // Xlib 1.7's, absent from older ones.
    using IOErrorHandler = int (*) (::Display*);
    using SetIOErrorHandler = IOErrorHandler (*) (IOErrorHandler);
    using IOErrorExitHandler = void (*) (::Display*, void*);
    using SetIOErrorExitHandler = void (*) (::Display*, IOErrorExitHandler, void*);

    // Touched only where Xlib runs, the message thread.
    std::function<void()> whenLost;
    IOErrorHandler framework = nullptr;
    SetIOErrorHandler setHandler = nullptr;
    bool processStays = false;
    bool lostOnce = false;

    int connectionLost (::Display*)
    {
        if (! std::exchange (lostOnce, true) && whenLost != nullptr)
            whenLost();

        // Xlib would end the process as this returns, with the program
        // half-way through whatever it was doing.
        if (! processStays)
            std::_Exit (1);

        return 0;
    }

    void keepTheProcess (::Display*, void*) {}

    // The write that met the broken pipe fails with EPIPE instead.
    void brokenPipe (int) {}
}

DisplayLossWatch::DisplayLossWatch (std::function<void()> lost)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    // The framework's library, not a second one: no load, only a look.
    void* xlib = display != nullptr ? ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD) : nullptr;

    if (xlib == nullptr)
        return;

    setHandler = reinterpret_cast<SetIOErrorHandler> (::dlsym (xlib, "XSetIOErrorHandler"));
    const auto setExitHandler = reinterpret_cast<SetIOErrorExitHandler> (::dlsym (xlib, "XSetIOErrorExitHandler"));
    // The library stays loaded: the framework holds it.
    ::dlclose (xlib);

    if (setHandler == nullptr)
        return;

    whenLost = std::move (lost);
    lostOnce = false;
    processStays = setExitHandler != nullptr;

    if (processStays)
        setExitHandler (display, keepTheProcess, nullptr);

    struct sigaction caught {};
    caught.sa_handler = brokenPipe;
    caught.sa_flags = SA_RESTART;
    sigemptyset (&caught.sa_mask);
    ::sigaction (SIGPIPE, &caught, &brokenPipeBefore);

    framework = setHandler (connectionLost);
    watching = true;
}

DisplayLossWatch::~DisplayLossWatch()
{
    if (! watching)
        return;

    // The display may have gone already: only the process-wide handler goes back.
    setHandler (framework);
    ::sigaction (SIGPIPE, &brokenPipeBefore, nullptr);
    whenLost = nullptr;
}
