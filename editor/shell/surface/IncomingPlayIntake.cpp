/*
 * Decodes Play Mode MIDI messages under a mutex, and only while the intake is open. Key events go
 * straight to keyPlayed on the calling thread. Volume, multi and the packed knob position are
 * stored in atomics, where a newer value overwrites one not yet shown and -1 means nothing new. An
 * atomic flag lets only one showNewest be posted through postWhileAlive at a time, and showNewest
 * drains each atomic with exchange before handing the result to showMoves.
 */
#include "shell/surface/IncomingPlayIntake.h"

#include "shell/platform/WhileAlive.h"
#include "shell/surface/IncomingPlayEvent.h"

namespace
{
    int packPosition (PadPosition p) noexcept     { return (int) ((p.x << 16) | p.y); }
}

IncomingPlayIntake::~IncomingPlayIntake()
{
    // Taking the lock makes a handle already running on another thread finish before the members
    // are destroyed.
    close();
}

void IncomingPlayIntake::handle (const MidiBytes& bytes)
{
    const std::lock_guard<std::mutex> guard (lock);

    // After close, messages are dropped without being decoded.
    if (open)
        take (bytes);
}

void IncomingPlayIntake::close()
{
    const std::lock_guard<std::mutex> guard (lock);
    open = false;
}

void IncomingPlayIntake::take (const MidiBytes& bytes)
{
    // The decoder is given the joystick's last values along with the bytes; a pitch event then
    // overwrites both of them.
    const auto event = readPlayModeData (bytes, { pitchX.load(), pitchY.load() });

    switch (event.kind)
    {
        case IncomingPlayEvent::Kind::none:
            return;

        case IncomingPlayEvent::Kind::keyDown:
        case IncomingPlayEvent::Kind::keyUp:
            if (outlets.keyPlayed != nullptr)
                outlets.keyPlayed (event.key, event.kind == IncomingPlayEvent::Kind::keyDown);
            return;

        case IncomingPlayEvent::Kind::volume:
            volume = event.volumeDisplay;
            break;

        case IncomingPlayEvent::Kind::pitchX:
        case IncomingPlayEvent::Kind::pitchY:
            // Both axes and the knob are stored whichever axis changed, so the knob position
            // always matches the newest joystick pair.
            pitchX = event.joystick.x;
            pitchY = event.joystick.y;
            knobPosition = packPosition (event.knob);
            break;

        case IncomingPlayEvent::Kind::multiChange:
            // The new multi's values replace a volume not yet shown.
            volume = -1;
            multi = event.multi;
            break;
    }

    // One update on its way at a time; it shows the newest of each kind.
    if (! updatePosted.exchange (true))
        postWhileAlive (self, [] (IncomingPlayIntake& intake) { intake.showNewest(); });
}

void IncomingPlayIntake::showNewest()
{
    // Cleared before the values are drained, so a take that stores after one of the exchanges
    // posts a fresh update instead of finding the flag still set and losing its value.
    updatePosted = false;

    Moves moves;
    moves.multi = multi.exchange (-1);
    moves.volume = volume.exchange (-1);

    // Unpacks the value made by packPosition: x 3, y 5 was stored as 196613, and 196613 >> 16
    // gives 3 while 196613 & 0xffff gives 5.
    if (const int knob = knobPosition.exchange (-1); knob >= 0)
        moves.knob = PadPosition { knob >> 16, knob & 0xffff };

    if (outlets.showMoves != nullptr)
        outlets.showMoves (moves);
}
