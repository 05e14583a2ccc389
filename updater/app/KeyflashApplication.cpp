#include "app/MainWindow.h"
#include "core/ConfigFileSearch.h"
#include "core/HidapiTransport.h"
#include "app/AlertBoxLook.h"

#include <cstdlib>

namespace keyflash
{

class KeyflashApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override    { return "Keyflash"; }
    const juce::String getApplicationVersion() override { return KEYFLASH_VERSION; }

    void initialise (const juce::String&) override
    {
        const auto configFile = ConfigFileSearch (ConfigFileSearch::placesOfThisProcess (KEYFLASH_INSTALLED_CONFIG_FOLDER)).find();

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

START_JUCE_APPLICATION (keyflash::KeyflashApplication)
