// A key press that Xlib has read off the connection while waiting for a
// reply: the connection has nothing more to say, so the framework's loop
// alone leaves the key unhandled until the next event comes.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/platform/XEventQueueWatch.h"
#include "support/X11Input.h"
#include "support/X11Windows.h"

#include <functional>

namespace
{
    class KeyCatcher : public juce::Component
    {
    public:
        KeyCatcher()
        {
            setWantsKeyboardFocus (true);
            setSize (240, 120);
        }

        void paint (juce::Graphics& g) override
        {
            ++paints;
            g.fillAll (juce::Colours::darkgrey);
        }

        bool keyPressed (const juce::KeyPress& key) override
        {
            if (key.getKeyCode() == juce::KeyPress::escapeKey)
                ++escapes;

            return true;
        }

        int escapes = 0;
        int paints = 0;
    };

    // No completion of a paint is still to come from the server.
    bool paintsDone (juce::Component& window)
    {
        const auto handle = reinterpret_cast<::Window> (window.getPeer()->getNativeHandle());
        return juce::XWindowSystem::getInstance()->getNumPaintsPendingForWindow (handle) == 0;
    }

    // The framework's loop alone, without the tests' pump, which hands queued
    // X events to the framework itself.
    bool runLoopUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        return condition();
    }

    // Reads everything the server has sent to the program into Xlib's queue,
    // as a paint that waits for its completion does.
    void readConnectionIntoQueue()
    {
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (display, False);
    }
}

TEST (XEventQueueWatch, HandlesAKeyThatXlibReadWhileWaitingForAReply)
{
    const X11Windows::Connection hands { X11Windows::connect() };

    if (hands == nullptr)
        GTEST_SKIP() << "no X display";

    ASSERT_TRUE (X11Input::available (hands.get()));

    KeyCatcher window;
    const XEventQueueWatch watch (window);
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window.setVisible (true);
    window.toFront (true);
    window.grabKeyboardFocus();
    ASSERT_TRUE (runLoopUntil ([&] { return window.hasKeyboardFocus (true); }, 20000));

    // The window has the server's focus once a key reaches it the usual way.
    X11Input::pressKey (hands.get(), XK_Escape);
    ASSERT_TRUE (runLoopUntil ([&] { return window.escapes == 1; }, 20000));

    // Quiet: whatever the window had still to paint goes with a paint asked
    // for now, and the server has confirmed it. No event is on its way.
    const int paintsBefore = window.paints;
    window.repaint();
    ASSERT_TRUE (runLoopUntil ([&] { return window.paints > paintsBefore && paintsDone (window); }, 20000));

    // The server answers the program's sync after the key's events, so they
    // sit in Xlib's queue when it returns, and the connection is quiet.
    X11Input::pressKey (hands.get(), XK_Escape);
    readConnectionIntoQueue();
    ASSERT_TRUE (XEventQueueWatch::eventsQueued());

    EXPECT_TRUE (runLoopUntil ([&] { return window.escapes == 2; }, 10000))
        << "the key waited in Xlib's queue";
    EXPECT_FALSE (XEventQueueWatch::eventsQueued());
}
