#pragma once

#include <chrono>
#include <functional>

#include "device/MidiBytes.h"

// The simulated keyboard's end of the wire: what the editor sends reaches the
// listener, what the keyboard answers goes out through deliver(). The fake
// ports are one such wire, a client of the ALSA sequencer another. The
// keyboard decides when each answer is due (its fault scripts delay, bunch
// and reorder answers that way); a line only has to keep those times.
class KeyboardLine
{
public:
    using Clock = std::chrono::steady_clock;
    using Listener = std::function<void (const MidiBytes&)>;

    virtual ~KeyboardLine() = default;

    // Every whole message from the editor, in order, on the line's own thread.
    virtual void listen (Listener listener) = 0;
    virtual void stopListening() = 0;

    // Bytes to the editor, not before they are due: in the order of their
    // due times, and those due at the same time in the order given.
    virtual void deliver (MidiBytes bytes, Clock::time_point due) = 0;
};
