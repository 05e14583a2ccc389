#pragma once

#include "app/UpdaterComponent.h"

namespace keyflash
{

// The updater's one window; closing it quits the program.
class MainWindow final : public juce::DocumentWindow
{
public:
    MainWindow (HidDevice& link, Sleeper& sleeper, UpdaterTiming timing);

    UpdaterComponent& getUpdater() noexcept { return *updater; }

    void closeButtonPressed() override;

private:
    UpdaterComponent* updater;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace keyflash
