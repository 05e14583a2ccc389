#pragma once

#include "app/OpenPanel.h"
#include "core/HidDevice.h"
#include "core/IniConfig.h"
#include "core/Sleeper.h"
#include "core/UpdateController.h"
#include "core/UpdaterView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace keyflash
{

// The content of the updater's window: the file, model and version fields,
// the device status line, the progress bar, the three buttons and the link
// to the About box. It only shows what its controller tells it and hands the
// clicks over.
class UpdaterComponent final : public juce::Component,
                               public UpdaterView
{
public:
    UpdaterComponent (HidDevice& link, Sleeper& sleeper, UpdaterTiming timing);
    ~UpdaterComponent() override;

    UpdateController& getController() noexcept { return *controller; }
    // The open panel last shown, if any.
    OpenPanel* getOpenPanel() const noexcept { return openPanel.get(); }

    // Called with the window title the settings file gives.
    std::function<void (const juce::String&)> onTitleChanged;

    void resized() override;
    void paint (juce::Graphics&) override;

    // UpdaterView
    void setTitle (const std::string& title) override;
    void setPath (const std::string& path) override;
    void setDeviceStatus (const std::string& status) override;
    void setProductModel (const std::string& model) override;
    void setFirmwareVersion (const std::string& version) override;
    void setProgressRange (double minimum, double maximum) override;
    void setProgressValue (double value) override;
    void setButtonEnabled (UpdaterButton button, bool enabled) override;
    void chooseUpdateFile (std::function<void (std::optional<std::string>)> chosen) override;
    void showAlert (AlertStyle style, const std::string& title, const std::string& text,
                    std::function<void()> dismissed) override;
    void postToUi (std::function<void()> work) override;

    // The program's name, version and legal notice, over the window.
    void showAbout();

private:
    void updateProgress();

    juce::Label pathCaption, pathField, modelCaption, modelField, versionCaption, versionField, statusField;
    juce::TextButton openButton, refreshButton, updateButton;
    juce::HyperlinkButton aboutLink;
    double progressFraction = 0, progressMinimum = 0, progressMaximum = 0, progressValue = 0;
    juce::ProgressBar progressBar { progressFraction };
    std::unique_ptr<OpenPanel> openPanel;
    juce::File lastFolder;
    std::unique_ptr<UpdateController> controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdaterComponent)
};

} // namespace keyflash
