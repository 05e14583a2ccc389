/*
 * Decodes one framed Play Mode system-exclusive message into an IncomingPlayEvent.
 * readPlayModeData checks the frame, reads the kind byte and hands the param and clamped value to
 * one helper per kind. Each helper returns a default event of kind none when its index is out of
 * range or the control is not followed. Pitch messages carry the joystick forward: the caller's
 * last values go in, one axis is replaced, and the new pair comes back for the next message.
 */
#include "shell/surface/IncomingPlayEvent.h"

#include "device/PlayModeMessage.h"

#include <algorithm>

namespace
{
    using Kind = IncomingPlayEvent::Kind;

    constexpr size_t kindAt = 7;
    constexpr size_t paramAt = 8;
    constexpr size_t valueAt = 9;
    constexpr uint8_t frameStart = 0xF0;
    constexpr uint8_t frameEnd = 0xF7;
    constexpr int highestValue = 127;

    IncomingPlayEvent keyEvent (int key, int velocity)
    {
        IncomingPlayEvent event;

        // The key comes from an unsigned byte, so only the upper bound needs checking; a velocity
        // of 0 means the key was released.
        if (key >= PlaySurface::keyCount)
            return event;

        event.kind = velocity != 0 ? Kind::keyDown : Kind::keyUp;
        event.key = key;
        return event;
    }

    IncomingPlayEvent pitchEvent (Kind kind, int value, IncomingPlayEvent::Joystick joystick)
    {
        IncomingPlayEvent event;

        (kind == Kind::pitchX ? joystick.x : joystick.y) = value;
        const auto knob = padPosition (joystick.x, joystick.y);

        if (! knob.has_value())
            return event;

        event.kind = kind;
        event.joystick = joystick;
        event.knob = *knob;
        return event;
    }

    IncomingPlayEvent controllerEvent (int controlId, int value, IncomingPlayEvent::Joystick joystick)
    {
        IncomingPlayEvent event;

        switch (controlId)
        {
            case PlaySurface::volumeId:
                event.kind = Kind::volume;
                // Integer division scales 0 to 127 onto 0 to 100: 127 gives 100, 64 gives 50, 1
                // gives 0.
                event.volumeDisplay = value * 100 / highestValue;
                return event;

            case PlaySurface::pitchXId:   return pitchEvent (Kind::pitchX, value, joystick);
            case PlaySurface::pitchYId:   return pitchEvent (Kind::pitchY, value, joystick);
            default:                      return event;
        }
    }

    IncomingPlayEvent multiEvent (int multi)
    {
        IncomingPlayEvent event;

        // Params from 128 to 255 are rejected here.
        if (multi >= PlaySurface::multiCount)
            return event;

        event.kind = Kind::multiChange;
        event.multi = multi;
        return event;
    }
}

IncomingPlayEvent readPlayModeData (const MidiBytes& bytes, IncomingPlayEvent::Joystick lastJoystick)
{
    // The length check ensures the kind, param and value bytes exist before they are read.
    if (bytes.size() < PlayMode::shortestIncoming || bytes.front() != frameStart || bytes.back() != frameEnd)
        return {};

    // Unsigned bytes: every index below is 0 or more.
    const int kind = bytes[kindAt];
    const int param = bytes[paramAt];
    // The clamp keeps a value byte above 127 from reaching the helpers.
    const int value = std::min<int> (bytes[valueAt], highestValue);

    switch (kind)
    {
        case (int) PlayEventKind::key:           return keyEvent (param, value);
        case (int) PlayEventKind::controller:    return controllerEvent (param, value, lastJoystick);
        case (int) PlayEventKind::multiChange:   return multiEvent (param);
        default:                                 return {};
    }
}
