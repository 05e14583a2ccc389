#pragma once

#include "core/UpdaterView.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A window for the update controller that only records what it is told.
// Posted work waits in a queue until the test runs it on its own thread.
class RecordingUpdaterView final : public keyflash::UpdaterView
{
public:
    struct Alert
    {
        keyflash::AlertStyle style;
        std::string title, text;
        std::function<void()> dismissed;
    };

    std::string title, path, status, model, version;
    double progressMinimum = -1, progressMaximum = -1, progressValue = -1;
    std::vector<double> progressValues;
    std::map<keyflash::UpdaterButton, bool> enabled { { keyflash::UpdaterButton::open, true },
                                                      { keyflash::UpdaterButton::refresh, true },
                                                      { keyflash::UpdaterButton::update, true } };
    std::vector<Alert> alerts;

    // What the next file chooser answers (nothing: the user cancels).
    std::optional<std::string> nextChoice;
    int choosersShown = 0;

    bool isEnabled (keyflash::UpdaterButton button) const { return enabled.at (button); }

    // Closes the oldest alert still open, as the user's click would.
    void dismissAlert();
    std::size_t openAlerts() const { return alerts.size() - dismissedAlerts; }

    // Runs posted work on this thread until `condition` holds or the time runs out.
    bool runPostedUntil (const std::function<bool()>& condition, int timeoutMs = 5000);
    std::size_t pendingPosts() const;
    void runPosted();

    void setTitle (const std::string& t) override           { title = t; }
    void setPath (const std::string& p) override            { path = p; }
    void setDeviceStatus (const std::string& s) override    { status = s; }
    void setProductModel (const std::string& m) override    { model = m; }
    void setFirmwareVersion (const std::string& v) override { version = v; }
    void setProgressRange (double minimum, double maximum) override;
    void setProgressValue (double value) override;
    void setButtonEnabled (keyflash::UpdaterButton button, bool state) override { enabled[button] = state; }
    void chooseUpdateFile (std::function<void (std::optional<std::string>)> chosen) override;
    void showAlert (keyflash::AlertStyle style, const std::string& t, const std::string& text,
                    std::function<void()> dismissed) override;
    void postToUi (std::function<void()> work) override;

private:
    std::size_t dismissedAlerts = 0;
    mutable std::mutex lock;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;
};
