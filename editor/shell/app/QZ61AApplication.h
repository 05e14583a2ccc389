#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "desktop/AlertBoxLook.h"
#include "shell/platform/ShellPlatform.h"
#include "shell/app/DisplayLossWatch.h"
#include "shell/app/QuitSignals.h"
#include "shell/overlay/FocusKeeper.h"
#include "shell/window/ScreenFit.h"

#include <functional>
#include <memory>

class MainComponent;

// The editor's application object; it owns the main window.
class QZ61AApplication : public juce::JUCEApplication
{
public:
    static constexpr const char* applicationName = "Varnholt QZ61 Editor";
    static constexpr const char* applicationVersion = QZ61_EDITOR_VERSION;

    QZ61AApplication() = default;
    // The main window gets this platform instead of the program's: tests
    // start the application against a simulated keyboard.
    explicit QZ61AApplication (std::function<ShellPlatform()> platformForWindow);

    const juce::String getApplicationName() override        { return applicationName; }
    const juce::String getApplicationVersion() override     { return version; }
    bool moreThanOneInstanceAllowed() override              { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    // Quits at once, without the exit prompt; edits go to the working copy.
    void systemRequestedQuit() override;

    // Quits without a prompt, for nobody may be there to answer it (a
    // signal, the display's end): the edits go to the working copy now, and
    // why the editor ends and what became of them is told on standard error.
    void quitWithoutPrompt (const juce::String& why);

    class MyVersionWindow;

    // The borderless main window: its whole area is the main component, which
    // draws its own title strip.
    class MainWindow : public juce::DocumentWindow
    {
    public:
        // The typeface made from the embedded font, made here when none is given.
        explicit MainWindow (const juce::String& name, ShellPlatform platform = ShellPlatform::forProgram(),
                             juce::Typeface::Ptr typeface = {});
        ~MainWindow() override;

        // The About box, over a transparent backdrop that blocks the editor until "OK".
        void showAbout();

        juce::BorderSize<int> getBorderThickness() override { return {}; }
        // The desktop's scale, made smaller where the window would not fit the screen.
        float getDesktopScaleFactor() const override;
        // The desktop's close (Alt+F4, a taskbar's Close): as the title
        // strip's close button, unless closing is refused.
        void closeButtonPressed() override;
        void moved() override;
        // The first frame goes up as the window is shown.
        void broughtToFront() override;
        void paintOverChildren (juce::Graphics&) override;

        MainComponent& getMainComponent() const noexcept { return *content; }
        MyVersionWindow* getVersionWindow() const noexcept { return versionWindow.get(); }
        bool isCloseAllowed() const noexcept { return closeAllowed; }
        const ScreenFit& getScreenFit() const noexcept { return screen; }

    private:
        const ScreenFit screen;
        MainComponent* content = nullptr;
        std::unique_ptr<juce::Component> aboutBackdrop;
        std::unique_ptr<MyVersionWindow> versionWindow;
        FocusKeeper aboutFocus;
        bool closeAllowed = true;
        bool painted = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

    MainWindow* getMainWindow() const noexcept { return mainWindow.get(); }

private:
    const juce::String version { applicationVersion };
    std::function<ShellPlatform()> makePlatform;
    // The default look of every window and alert; outlives the main window.
    AlertBoxLook lookAndFeel;
    juce::Typeface::Ptr typeface;
    std::unique_ptr<MainWindow> mainWindow;

    // A shutdown, a logout, a closed terminal, Ctrl+C and the display's end
    // end the editor in good order; they outlive the window.
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<DisplayLossWatch> displayLoss;
    bool quittingWithoutPrompt = false;
};
