/*
 * Answers the command line and checks for a display before the framework starts, so help, the
 * version, refusals and a missing display end the process without a window. Otherwise it runs the
 * application and, after it ends, re-raises any quit signal received.
 */
#include "desktop/DisplayCheck.h"
#include "shell/app/CommandLine.h"
#include "shell/app/QZ61AApplication.h"
#include "shell/app/QuitSignals.h"

#include <cstdio>
#include <cstdlib>

JUCE_CREATE_APPLICATION_DEFINE (QZ61AApplication)

int main (int argc, char* argv[])
{
    // Leaves out argv[0], the program's name; argc of 0 gives no arguments.
    const std::vector<std::string> arguments (argv + (argc > 0 ? 1 : 0), argv + argc);

    if (const auto answer = answerCommandLine (arguments, QZ61AApplication::applicationName,
                                               QZ61AApplication::applicationVersion))
    {
        std::fputs (answer->text.c_str(), answer->isError ? stderr : stdout);
        return answer->exitStatus;
    }

    if (! DisplayCheck::displayNamed())
    {
        std::fputs (noDisplayMessage (std::getenv ("DISPLAY")).c_str(), stderr);
        return 1;
    }

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    const int status = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));

    // Ended in good order on a signal: whoever started it hears of the signal.
    QuitSignals::endByReceivedSignal();
    return status;
}
