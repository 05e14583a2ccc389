#pragma once

#include <functional>
#include <optional>
#include <string>

namespace keyflash
{

enum class UpdaterButton { open, refresh, update };
enum class AlertStyle { warning, informational };

// What the update controller needs of its window. Every call but
// `postToUi` comes on the user-interface thread.
class UpdaterView
{
public:
    virtual ~UpdaterView() = default;

    virtual void setTitle (const std::string& title) = 0;
    virtual void setPath (const std::string& path) = 0;
    virtual void setDeviceStatus (const std::string& status) = 0;
    virtual void setProductModel (const std::string& model) = 0;
    virtual void setFirmwareVersion (const std::string& version) = 0;

    virtual void setProgressRange (double minimum, double maximum) = 0;
    virtual void setProgressValue (double value) = 0;

    virtual void setButtonEnabled (UpdaterButton button, bool enabled) = 0;

    // Lets the user choose an update file; `chosen` gets its path, or
    // nothing when the user cancelled.
    virtual void chooseUpdateFile (std::function<void (std::optional<std::string>)> chosen) = 0;

    // Shows an alert; `dismissed` runs when the user closes it.
    virtual void showAlert (AlertStyle style, const std::string& title, const std::string& text,
                            std::function<void()> dismissed) = 0;

    // Queues `work` to run later on the user-interface thread (never before
    // returning); callable from any thread.
    virtual void postToUi (std::function<void()> work) = 0;
};

} // namespace keyflash
