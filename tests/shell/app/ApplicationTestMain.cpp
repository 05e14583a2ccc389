// The main of the tests that start the editor as the program does: the
// framework is started for a standalone application made of QZ61AApplication,
// as the program's own main starts it, and nothing here sets a look or a
// typeface. Each test runs the application's start-up and shut-down itself.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include "shell/app/QZ61AApplication.h"
#include "support/ScratchFolder.h"

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    ScratchFolder dataHome ("qz61-application-data");
    ::setenv ("XDG_DATA_HOME", dataHome.path().toRawUTF8(), 1);

    // What the program's START_JUCE_APPLICATION sets before the framework starts.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return new QZ61AApplication(); };
    juce::ScopedJuceInitialiser_GUI framework;

    return RUN_ALL_TESTS();
}
