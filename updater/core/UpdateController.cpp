/*
 * Drives the updater window: choosing a file, checking the attached keyboard and running the
 * update on a worker thread that reports back through the view's UI queue. Callbacks given to the
 * view capture a weak pointer to a shared cell that holds `this`, so they do nothing once the
 * controller is gone. `updating` turns away user actions while the thread runs. The thread's last
 * post is an end value that makes the UI side join it and bring the buttons back.
 */
#include "core/UpdateController.h"

#include "core/StartupSettings.h"
#include "core/Text.h"
#include "core/UpdaterLog.h"
#include "core/UpdaterTexts.h"

namespace keyflash
{

UpdateController::UpdateController (UpdaterView& v, HidDevice& link, Sleeper& s, UpdaterTiming t)
    : view (v), hidDevice (link), sleeper (s), timing (t), datFile (link, s, t.flash),
      self (std::make_shared<UpdateController*> (this)), weakSelf (self)
{
}

UpdateController::~UpdateController()
{
    // Reset before joining, so callbacks that run meanwhile can no longer reach this object.
    self.reset();

    if (updateThread.joinable())
        updateThread.join();
}

void UpdateController::launch (const IniConfig& config)
{
    view.setButtonEnabled (UpdaterButton::refresh, false);
    view.setButtonEnabled (UpdaterButton::update, false);
    // The buttons stay off until a file passes LoadFile and Examine in openPath.
    LoadStartupSettings (config, hidDevice, view);
}

void UpdateController::setButtonsEnabled (bool enabled)
{
    view.setButtonEnabled (UpdaterButton::refresh, enabled);
    view.setButtonEnabled (UpdaterButton::update, enabled);
    view.setButtonEnabled (UpdaterButton::open, enabled);
}

void UpdateController::showError (const std::string& text)
{
    view.showAlert (AlertStyle::warning, texts::errorTitle, text, {});
}

//==============================================================================
void UpdateController::openDat()
{
    if (isUpdating())
        return;

    // A cancelled choice (no path), or a controller that is already gone, leaves everything as it
    // is.
    view.chooseUpdateFile ([weak = weakSelf] (std::optional<std::string> path)
    {
        if (const auto controller = weak.lock(); controller != nullptr && path)
            (*controller)->openPath (*path);
    });
}

namespace
{
    const char* whyNotAFile (FileKind kind)
    {
        switch (kind)
        {
            case FileKind::folder:    return texts::isAFolder;
            case FileKind::namedPipe: return texts::isANamedPipe;
            case FileKind::device:    return texts::isADevice;
            case FileKind::other:
            case FileKind::regular:
            case FileKind::unknown:   break;
        }

        return nullptr;
    }
}

void UpdateController::openPath (const std::string& path)
{
    if (isUpdating())
        return;

    view.setPath (path);

    std::string failure;

    if (! datFile.LoadFile (path))
    {
        failure = fillPlaceholders (texts::unableToOpen, { path });

        // Only a folder, a named pipe or a device adds a reason line; other failures show the bare
        // message.
        if (const auto* why = whyNotAFile (datFile.GetFileKind()))
            failure += std::string ("\n") + why;
    }
    else if (! datFile.Examine())
    {
        failure = fillPlaceholders (texts::checksumOrFormatError, { path });
    }

    if (! failure.empty())
    {
        // Nothing of the file before stays shown beside the path of this one.
        view.setProductModel ({});
        view.setFirmwareVersion ({});
        view.setDeviceStatus ({});
        showError (failure);
        view.setButtonEnabled (UpdaterButton::refresh, false);
        view.setButtonEnabled (UpdaterButton::update, false);
        return;
    }

    view.setProductModel (datFile.GetProductModel());
    view.setFirmwareVersion (datFile.GetFirmwareVersion());
    view.setButtonEnabled (UpdaterButton::refresh, true);
    refreshDevice();
}

void UpdateController::refreshDevice()
{
    if (isUpdating())
        return;

    const auto count = hidDevice.GetDeviceCount();
    // Access is checked only when exactly one keyboard is attached; a node this user can't open is
    // named and blocks the update.
    const auto denied = count == 1 ? hidDevice.GetDevicesWithoutAccess() : std::vector<std::string>();

    if (! denied.empty())
    {
        view.setDeviceStatus (fillPlaceholders (texts::noAccess, { denied.front() }));
        view.setButtonEnabled (UpdaterButton::update, false);
        return;
    }

    if (count == 1)
    {
        view.setDeviceStatus (texts::connected);
        view.setButtonEnabled (UpdaterButton::update, true);
        // progressMaximum, set here, is what refreshProgress fills the bar to on success.
        progressMaximum = datFile.GetStepCount();
        view.setProgressRange (0, progressMaximum);
        view.setProgressValue (0);
        return;
    }

    view.setDeviceStatus (count == 0 ? datFile.GetNotConnectedMessage() : texts::moreThanOneDevice);
    view.setButtonEnabled (UpdaterButton::update, false);
}

void UpdateController::updateDevice()
{
    if (isUpdating() || ! datFile.IsFileReady())
        return;

    setButtonsEnabled (false);

    // An earlier thread that has finished is joined before the handle is reused; assigning to a
    // joinable std::thread would end the program.
    if (updateThread.joinable())
        updateThread.join();

    // Set before the thread starts, so another update click or openPath in between is refused.
    updating = true;
    updateThread = std::thread ([this] { threadUpdate(); });
}

bool UpdateController::prepareToQuit()
{
    return isUpdating();
}

//==============================================================================
void UpdateController::threadUpdate()
{
    const auto total = datFile.GetStepCount();
    bool ok = true;

    // Steps run in order and stop at the first failure; Finish gets the outcome either way.
    for (std::int32_t step = 0; step < total; ++step)
    {
        if (! datFile.RunStep (step))
        {
            ok = false;
            break;
        }

        // Pauses after each step, then posts its number, which becomes the bar's value.
        sleeper.sleepFor (timing.stepPause);
        post (step);
        updaterLog (std::to_string (step));
    }

    datFile.Finish (ok);
    post (ok ? updateCompleted : updateFailed);
    // Cleared only after the last post, so the UI cannot start a new update before the end value
    // is queued.
    updating = false;
}

void UpdateController::post (int value)
{
    // refreshProgress runs on the UI thread, and only while the controller still exists.
    view.postToUi ([weak = weakSelf, value]
    {
        if (const auto controller = weak.lock())
            (*controller)->refreshProgress (value);
    });
}

void UpdateController::refreshProgress (int value)
{
    if (value >= 0)
    {
        view.setProgressValue (value);
        return;
    }

    // The end value is the thread's last post: it has finished, or is about to.
    if (updateThread.joinable())
        updateThread.join();

    // The buttons come back only when the alert's callback runs, and only if the controller is
    // still there.
    const auto reenable = [weak = weakSelf]
    {
        if (const auto controller = weak.lock())
            (*controller)->setButtonsEnabled (true);
    };

    if (value == updateCompleted)
    {
        view.setProgressValue (progressMaximum);
        view.showAlert (AlertStyle::informational, texts::informationTitle, texts::updateCompleted, reenable);
    }
    else if (value == updateFailed)
    {
        view.showAlert (AlertStyle::informational, texts::errorTitle, texts::updateError, reenable);
    }
}

} // namespace keyflash
