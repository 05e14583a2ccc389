/*
 * Declares the application object, which owns the single main window, and the borderless window
 * class. Several copies of the program may run, and a second start is ignored. The window holds a
 * raw pointer to the content it owns, together with two flags: whether the close button may quit
 * and whether the first paint has happened.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MainComponent;

// The editor's application object; it owns the main window.
class QZ61AApplication : public juce::JUCEApplication
{
public:
    QZ61AApplication() = default;

    const juce::String getApplicationName() override        { return "Varnholt QZ61 Editor"; }
    const juce::String getApplicationVersion() override     { return version; }
    bool moreThanOneInstanceAllowed() override              { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override;

    // The borderless main window: its whole area is the main component, which
    // draws its own title strip.
    class MainWindow : public juce::DocumentWindow
    {
    public:
        explicit MainWindow (const juce::String& name);
        ~MainWindow() override;

        // A zero border lets the content fill the whole window.
        juce::BorderSize<int> getBorderThickness() override { return {}; }
        void closeButtonPressed() override;
        void moved() override;
        void paintOverChildren (juce::Graphics&) override;

        // Dereferences content, so it is valid only once the constructor has set it.
        MainComponent& getMainComponent() const noexcept { return *content; }

    private:
        MainComponent* content = nullptr;
        // Quitting is allowed until the main component says otherwise through setCloseAllowed.
        bool closeAllowed = true;
        // Set by the first paintOverChildren.
        bool painted = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    // Returned as the application version.
    const juce::String version { "1.0.25" };
    std::unique_ptr<MainWindow> mainWindow;
};
