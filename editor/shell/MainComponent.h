#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CustomImageButton.h"
#include "controls/CustomSysButton.h"
#include "controls/ItemListHost.h"
#include "shell/MoveComponent.h"
#include "shell/ShellPlatform.h"
#include "store/SettingsImage.h"

#include <functional>
#include <memory>
#include <optional>

class MyWindow;
class ProcessComponent;

// True on Windows 8, where the embedded typeface is not installed.
bool isWindows8();

// The content of the main window and the owner of everything the editor shows
// and holds. Its size is fixed: every child gets its bounds once.
class MainComponent : public juce::Component,
                      public ItemListHost
{
public:
    class MyAlertWindow;

    // The program's dialogs and opener.
    MainComponent();
    explicit MainComponent (ShellPlatform platform);
    ~MainComponent() override;

    void paint (juce::Graphics& g) override;

    // Keeps the typeface made from the embedded font and makes it the default
    // sans-serif typeface.
    void setUiTypeface (juce::Typeface::Ptr typeface);

    // Overlays: each replaces the one shown before. Message thread only.
    void showMessageWindow (const juce::String& title, const juce::String& message);
    void showWaitWindow (const juce::String& text);
    // A transfer's progress box; closing the window is refused until its overlay closes.
    ProcessComponent& showProgressWindow (const juce::String& title);
    // Copies both texts and shows them from the message thread; any thread.
    void showMessage (const juce::String& title, const juce::String& message);
    bool isOverlayClosed() const noexcept   { return overlay == nullptr; }

    // The File and Help menus' commands.
    void loadFile();
    void saveFile();
    void saveFileAs();
    void loadFactoryMultis();
    void saveFactoryMultis();
    void viewHelp();

    // The exit prompt: when the settings were edited since the last load or
    // save, offers to save them, then writes the working copy. Never stops the exit.
    void confirmExit();

    // A quit without the prompt: the edits go to the working copy only.
    void keepEditsForNextStart();

    // Writes the current image as the working copy; a failure is not shown.
    void saveTempConfig();

    void exportManual();

    // Whether the settings differ from the last loaded or saved ones.
    bool hasEdits() const;

    SettingsImage& current() noexcept               { return *currentImage; }
    const SettingsImage& clean() const noexcept     { return *cleanImage; }
    const juce::String& getManualPath() const noexcept { return manualPath; }
    const std::optional<juce::File>& getRememberedFile() const noexcept { return rememberedFile; }
    MyWindow* getOverlay() const noexcept           { return overlay.get(); }
    MyAlertWindow* getWaitBox() const noexcept      { return waitBox.get(); }
    ProcessComponent* getProgressBox() const noexcept { return progressBox.get(); }

    // Hooks the main window installs.
    std::function<void (int x, int y)> moveWindow;
    std::function<void (bool allowed)> setCloseAllowed;
    std::function<void()> showAbout;
    // Ends the application after the exit prompt.
    std::function<void()> quitApplication;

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

    ShellPlatform platform;

    juce::Typeface::Ptr uiTypeface;
    juce::String manualPath;

    // The controlId of the surface control drawn highlighted; -1 for none.
    int selectedControl = -1;

    const juce::String filePattern { "*.qz6;*.QZ6" };
    const juce::String factoryFilePattern { "*.QZF;*.qzf" };
    std::optional<juce::File> rememberedFile;

    MoveComponent dragStrip;

    CustomImageButton playModeButton { 0 }, editModeButton { 0 };
    CustomSysButton minimiseButton { false }, closeButton { true };
    CustomImageButton fileButton { 0 }, deviceButton { 0 }, helpButton { 0 };

    std::unique_ptr<MyAlertWindow> waitBox;
    std::unique_ptr<ProcessComponent> progressBox;
    std::unique_ptr<MyWindow> overlay;
    // A closed overlay lives until the press that closed it has been handled.
    std::unique_ptr<MyWindow> closedOverlay;

    // Copied into work posted from other threads; made on the message thread.
    const juce::Component::SafePointer<MainComponent> asyncSelf { this };

    void addTitleStrip();
    void showWindowButtonSymbols (bool show);
    void menuButtonPressed (CustomImageButton& pressed, void (MainComponent::*openMenu)());
    void openFileMenu();
    void openHelpMenu();

    MyWindow& replaceOverlay();
    void closeOverlay (const MyWindow* which);
    void allowClosing (bool allowed);

    // Saves through a copy, so that a failed save leaves the image as it was.
    bool saveImageTo (const juce::File& file);
    // Saves and tells the user; a successful save is the new clean state.
    bool saveSettingsTo (const juce::File& file);
    void takeCleanCopy();

    void paintSelectedControl (juce::Graphics& g) const;
    static void paintSurfaceLabels (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
