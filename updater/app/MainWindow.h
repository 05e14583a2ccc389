#pragma once

#include "app/UpdaterComponent.h"

namespace keyflash
{

// The updater's one window, of a fixed size; closing it quits the program.
class MainWindow final : public juce::DocumentWindow
{
public:
    MainWindow (HidDevice& link, Sleeper& sleeper, UpdaterTiming timing);

    UpdaterComponent& getUpdater() noexcept { return *updater; }

    void closeButtonPressed() override;
    void moved() override;
    void paintOverChildren (juce::Graphics&) override;

private:
    UpdaterComponent* updater;
    bool painted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace keyflash
