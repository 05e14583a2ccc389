// A program of the framework's with nothing but the quit signals: it says
// on standard error when it is ready and which signal asked it to quit,
// and then quits ("quit") or holds on to the handling ("hold"), as a long
// save would.
#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/app/QuitSignals.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace
{
    bool holding = false;

    void say (const char* text)
    {
        std::fputs (text, stderr);
        std::fflush (stderr);
    }

    class Probe : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override     { return "quit signals probe"; }
        const juce::String getApplicationVersion() override  { return "1"; }
        bool moreThanOneInstanceAllowed() override           { return true; }

        void initialise (const juce::String&) override
        {
            signals = std::make_unique<QuitSignals> ([] (int signal)
            {
                say ((juce::String ("asked ") + QuitSignals::nameOf (signal) + "\n").toRawUTF8());

                if (! holding)
                    return quit();

                for (;;)
                    std::this_thread::sleep_for (std::chrono::seconds (1));
            });

            // Once the loop runs.
            juce::MessageManager::callAsync ([] { say ("ready\n"); });
        }

        void shutdown() override   { signals.reset(); }

    private:
        std::unique_ptr<QuitSignals> signals;
    };
}

int main (int argc, char* argv[])
{
    holding = argc > 1 && std::strcmp (argv[1], "hold") == 0;

    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return new Probe(); };
    const int status = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));

    say ("ended in good order\n");
    QuitSignals::endByReceivedSignal();
    return status;
}
