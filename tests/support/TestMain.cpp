#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include "support/ScratchFolder.h"

#if defined (__linux__)
 #include <X11/Xlib.h>

namespace
{
    // The framework ignores X errors only in a standalone application. In a
    // test process, Xlib's own handler would end the process whenever another
    // test's window vanished while the framework looked at it.
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
}
#endif

// Every test process runs with the framework initialised for GUI work and with
// its own data folder, so no test ever reads or writes the real home.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    ScratchFolder dataHome ("qz61-test-data");
    ::setenv ("XDG_DATA_HOME", dataHome.path().toRawUTF8(), 1);

   #if defined (__linux__)
    XSetErrorHandler (ignoreXError);
   #endif

    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
