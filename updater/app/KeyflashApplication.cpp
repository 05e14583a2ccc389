#include "app/MainWindow.h"
#include "core/CommandLine.h"
#include "core/ConfigFileSearch.h"
#include "core/HidapiTransport.h"
#include "desktop/AlertBoxLook.h"
#include "desktop/DisplayCheck.h"
#include "desktop/FollowDesktopScale.h"

#include <cstdlib>
#include <iostream>

namespace keyflash
{

// Keyflash's version, set once in the top CMakeLists.txt: the framework and --version read it.
constexpr const char* applicationVersion = KEYFLASH_VERSION;

// The one line told when no window can be opened.
void tellNoDisplay()
{
    std::cerr << DisplayCheck::noDisplayLine ("keyflash", std::getenv ("DISPLAY"))
              << "; Keyflash needs an X display or Xwayland.\n";
}

class KeyflashApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override    { return "Keyflash"; }
    const juce::String getApplicationVersion() override { return applicationVersion; }

    void initialise (const juce::String&) override
    {
        // The framework's own connection, not a second one opened only to see
        // whether it opens.
        if (! DisplayCheck::frameworkDisplayOpened())
        {
            tellNoDisplay();
            setApplicationReturnValue (EXIT_FAILURE);
            quit();
            return;
        }

        const auto configFile = ConfigFileSearch (ConfigFileSearch::placesOfThisProcess (KEYFLASH_INSTALLED_CONFIG_FOLDER)).find();

        // The window at the desktop's scale.
        FollowDesktopScale::atStart();

        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        hidDevice = std::make_unique<HidDevice> (transport, timing.defaultReplyTimeout);
        window = std::make_unique<MainWindow> (*hidDevice, sleeper, timing);
        window->setVisible (true);
        window->getUpdater().getController().launch (configFile ? IniConfig::fromFile (*configFile) : IniConfig());
    }

    void systemRequestedQuit() override
    {
        // An update thread still uses the drivers and the link: end the
        // process at once rather than destroy them under it.
        if (window != nullptr && window->getUpdater().getController().prepareToQuit())
            std::_Exit (EXIT_SUCCESS);

        quit();
    }

    void shutdown() override
    {
        window.reset();
        hidDevice.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

private:
    AlertBoxLook lookAndFeel;
    UpdaterTiming timing;
    HidapiTransport transport;
    ThreadSleeper sleeper;
    std::unique_ptr<HidDevice> hidDevice;
    std::unique_ptr<MainWindow> window;
};

} // namespace keyflash

// The command line is answered, and the display named, before the framework
// starts: it needs neither a window nor a display to say so.
int main (int argc, char* argv[])
{
    using keyflash::CommandLine;
    const auto commandLine = CommandLine::read ({ argv + (argc > 0 ? 1 : 0), argv + argc });

    switch (commandLine.action)
    {
        case CommandLine::Action::showHelp:    std::cout << CommandLine::helpText(); return EXIT_SUCCESS;
        case CommandLine::Action::showVersion: std::cout << CommandLine::versionText (keyflash::applicationVersion); return EXIT_SUCCESS;
        case CommandLine::Action::refuse:      std::cerr << CommandLine::refusalText (commandLine.refusedArgument); return 2;
        case CommandLine::Action::openWindow:  break;
    }

    if (! DisplayCheck::displayNamed())
    {
        keyflash::tellNoDisplay();
        return EXIT_FAILURE;
    }

    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return new keyflash::KeyflashApplication(); };
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
