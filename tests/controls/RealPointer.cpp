#include "RealPointer.h"

#include "support/MessageLoop.h"
#include "support/X11Windows.h"

#include <cstdint>

RealPointer::RealPointer (juce::Component& windowToDrive, int touchIndex)
    : window (windowToDrive), touch (touchIndex), time (juce::Time::currentTimeMillis())
{
}

void RealPointer::send (juce::Component& target, juce::Point<int> local, bool buttonDown)
{
    auto* peer = window.getPeer();
    jassert (peer != nullptr);

    last = window.getLocalPoint (&target, local).toFloat();

    const auto mods = juce::ModifierKeys (buttonDown ? juce::ModifierKeys::leftButtonModifier : 0);
    juce::ModifierKeys::currentModifiers = mods;

    const bool isTouch = touch >= 0;
    peer->handleMouseEvent (isTouch ? juce::MouseInputSource::InputSourceType::touch
                                    : juce::MouseInputSource::InputSourceType::mouse,
                            last, mods, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time += 20,
                            {}, isTouch ? touch : 0);
}

void RealPointer::moveTo (juce::Component& target, juce::Point<int> local)  { send (target, local, false); }
void RealPointer::press (juce::Component& target, juce::Point<int> local)   { send (target, local, true); }
void RealPointer::dragTo (juce::Component& target, juce::Point<int> local)  { send (target, local, true); }

void RealPointer::release()
{
    auto* peer = window.getPeer();
    jassert (peer != nullptr);

    juce::ModifierKeys::currentModifiers = {};

    const bool isTouch = touch >= 0;
    peer->handleMouseEvent (isTouch ? juce::MouseInputSource::InputSourceType::touch
                                    : juce::MouseInputSource::InputSourceType::mouse,
                            last, {}, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time += 20,
                            {}, isTouch ? touch : 0);
}

void showAsWindow (juce::Component& component)
{
    component.setOpaque (true);
    component.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    component.setVisible (true);
    component.toFront (true);
    pumpMessagesUntil ([&] { return component.isShowing() && component.getPeer() != nullptr; }, 5000);

    auto* peer = component.getPeer();
    if (peer == nullptr)
        return;

    // Without a window manager the window has the X focus only once it asks
    // for it, and the framework hands that focus on to a child when the focus
    // event arrives. Arriving during a test, the event would take the focus
    // back from wherever the test moved it. So the window takes the focus now,
    // and a move made from outside, which the framework sees after that event,
    // tells when it has been handled.
    pumpMessagesUntil ([&] { peer->grabFocus(); return peer->isFocused(); }, 5000);
    waitForEventsBefore (*peer);
}

bool waitForEventsBefore (juce::ComponentPeer& peer)
{
    // The first paint puts the window back where the framework last placed
    // it, which would undo a move made before it: it is done first.
    peer.performAnyPendingRepaintsNow();

    auto& window = peer.getComponent();
    const auto moved = window.getScreenPosition() + juce::Point<int> (1, 1);

    return X11Windows::moveFromOutside (reinterpret_cast<std::uintptr_t> (peer.getNativeHandle()), moved.x, moved.y)
        && pumpMessagesUntil ([&] { return window.getScreenPosition() == moved; }, 20000);
}
