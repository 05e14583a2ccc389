#pragma once

#include <chrono>
#include <functional>

#include "device/MidiBytes.h"

// The simulated keyboard's end of the wire: what the editor sends reaches the
// listener, what the keyboard answers goes out through deliver(). The fake
// ports are one such wire, a client of the ALSA sequencer another.
class KeyboardLine
{
public:
    using Listener = std::function<void (const MidiBytes&)>;

    virtual ~KeyboardLine() = default;

    // Every whole message from the editor, in order, on the line's own thread.
    virtual void listen (Listener listener) = 0;
    virtual void stopListening() = 0;

    // Bytes to the editor, after the delay; deliveries keep their order.
    virtual void deliver (MidiBytes bytes, std::chrono::milliseconds delay) = 0;
};
