#pragma once

#include "core/DatFileExamine.h"
#include "core/HidDevice.h"
#include "core/IniConfig.h"
#include "core/Sleeper.h"
#include "core/UpdaterTiming.h"
#include "core/UpdaterView.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace keyflash
{

// The updater window's logic: the Open, Refresh and Update actions, the
// update thread and what it reports, and the state of the three buttons.
class UpdateController
{
public:
    // Progress values the update thread posts besides the step just done.
    static constexpr int updateCompleted = -1;
    static constexpr int updateFailed = -2;

    UpdateController (UpdaterView& view, HidDevice& link, Sleeper& sleeper, UpdaterTiming timing);

    // Waits for an update thread that is still running.
    ~UpdateController();

    UpdateController (const UpdateController&) = delete;
    UpdateController& operator= (const UpdateController&) = delete;

    // Launch state of the controls, then the settings file.
    void launch (const IniConfig& config);

    void openDat();
    void openPath (const std::string& path);
    void refreshDevice();
    void updateDevice();

    // True when an update thread still runs: the caller must then end the
    // process without destroying this object.
    bool prepareToQuit();

    bool isUpdating() const noexcept { return updating.load(); }

private:
    void setButtonsEnabled (bool enabled);
    void showError (const std::string& text);
    void threadUpdate();
    void post (int value);
    void refreshProgress (int value);

    UpdaterView& view;
    HidDevice& hidDevice;
    Sleeper& sleeper;
    UpdaterTiming timing;
    DatFileExamine datFile;
    double progressMaximum = 0;
    std::atomic<bool> updating { false };
    std::thread updateThread;

    // Posted work holds a weak reference: once this object is gone it does nothing.
    std::shared_ptr<UpdateController*> self;
    const std::weak_ptr<UpdateController*> weakSelf;
};

} // namespace keyflash
