#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/MoveComponent.h"
#include "store/SettingsImage.h"

#include <functional>
#include <memory>

// True on Windows 8, where the embedded typeface is not installed.
bool isWindows8();

// The content of the main window and the owner of everything the editor shows
// and holds. Its size is fixed: every child gets its bounds once.
class MainComponent : public juce::Component
{
public:
    MainComponent();
    ~MainComponent() override;

    void paint (juce::Graphics& g) override;

    // Keeps the typeface made from the embedded font and makes it the default
    // sans-serif typeface.
    void setUiTypeface (juce::Typeface::Ptr typeface);

    void exportManual();

    SettingsImage& current() noexcept               { return *currentImage; }
    const SettingsImage& clean() const noexcept     { return *cleanImage; }
    const juce::String& getManualPath() const noexcept { return manualPath; }

    // Hooks the main window installs.
    std::function<void (int x, int y)> moveWindow;
    std::function<void (bool allowed)> setCloseAllowed;
    std::function<void()> showAbout;

    // The main window, not owned.
    juce::DocumentWindow* mainWindow = nullptr;

private:
    // Members are destroyed in the reverse order of their declaration, so the
    // data comes first: the settings images (every bound control keeps raw
    // pointers into the current one) and, after them, the device link. Whatever
    // uses them is declared later and is gone before they are freed; the
    // transfer jobs' pool comes last, so that it ends first.
    std::unique_ptr<SettingsImage> cleanImage;
    std::unique_ptr<SettingsImage> currentImage;

    juce::Typeface::Ptr uiTypeface;
    juce::String manualPath;

    // The controlId of the surface control drawn highlighted; -1 for none.
    int selectedControl = -1;

    void paintSelectedControl (juce::Graphics& g) const;
    static void paintSurfaceLabels (juce::Graphics& g);

    MoveComponent dragStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
