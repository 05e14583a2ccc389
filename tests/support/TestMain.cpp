#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include "support/ScratchFolder.h"

// Every test process runs with the framework initialised for GUI work and with
// its own data folder, so no test ever reads or writes the real home.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    ScratchFolder dataHome ("qz61-test-data");
    ::setenv ("XDG_DATA_HOME", dataHome.path().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
