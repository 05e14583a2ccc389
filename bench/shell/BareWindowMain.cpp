// A bare window of the framework, built like the editor: one empty component
// of the editor's size in a window without a native title bar. The start-up
// benchmark measures the editor against it.
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class Empty final : public juce::Component
    {
    public:
        Empty()                                     { setSize (1280, 680); }
        void paint (juce::Graphics& g) override     { g.fillAll (juce::Colours::darkgrey); }
    };

    // Without the framework's one-pixel border, as the editor's window.
    class BareWindow final : public juce::DocumentWindow
    {
    public:
        using DocumentWindow::DocumentWindow;
        juce::BorderSize<int> getBorderThickness() override   { return {}; }
    };

    class BareWindowApplication final : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override      { return "QZ61 bare window"; }
        const juce::String getApplicationVersion() override   { return "1.0"; }
        bool moreThanOneInstanceAllowed() override            { return true; }

        void initialise (const juce::String&) override
        {
            window = std::make_unique<BareWindow> (getApplicationName(), juce::Colours::white,
                                                   juce::DocumentWindow::closeButton, false);
            window->setUsingNativeTitleBar (false);
            window->setTitleBarHeight (0);
            window->setContentOwned (new Empty(), true);
            window->setResizable (false, false);
            window->addToDesktop();
            window->centreWithSize (window->getWidth(), window->getHeight());
            window->setVisible (true);
        }

        void shutdown() override                              { window.reset(); }

    private:
        std::unique_ptr<BareWindow> window;
    };
}

START_JUCE_APPLICATION (BareWindowApplication)
