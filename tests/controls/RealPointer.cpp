#include "RealPointer.h"

#include "support/MessageLoop.h"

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
    pumpMessages (50);
}
