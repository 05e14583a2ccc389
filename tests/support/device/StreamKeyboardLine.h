#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "KeyboardLine.h"

// The simulated keyboard's end of a line whose transport carries MIDI bytes
// in pieces (a sequencer client, a raw MIDI node): what every such line does
// alike, whatever its transport. It joins the bytes heard from the editor
// into whole messages for the listener and keeps the answers until they fall
// due; the transport only moves the bytes.
//
// Threads: listen(), stopListening() and deliver() from any thread. The
// transport calls heard() and forgetPartMessage() from its one reading
// thread, and takes the answers with takeDue() or waitForDue() on its one
// writing thread (it may be the same). The listener runs on the reading
// thread with the listener's lock held, so stopListening() returns only once
// a call in progress has ended. A transport stops its threads in its own
// destructor, before this part goes.
class StreamKeyboardLine : public KeyboardLine
{
public:
    void listen (Listener listener) final;
    void stopListening() final;
    void deliver (MidiBytes bytes, Clock::time_point due) final;

protected:
    StreamKeyboardLine() = default;

    // Bytes from the editor: a system-exclusive message is whole at its F7
    // (it may come in several pieces), anything else goes a byte at a time,
    // for the keyboard to refuse.
    void heard (const unsigned char* bytes, size_t size);

    // Drops a system-exclusive message heard only in part.
    void forgetPartMessage();

    // The first answer that is due into `into`; else false, with `next`
    // brought forward to when the next one falls due.
    bool takeDue (MidiBytes& into, Clock::time_point& next);

    // Waits until an answer is due and gives it; false once the deliveries
    // have stopped.
    bool waitForDue (MidiBytes& into);
    void stopDeliveries();

private:
    static constexpr unsigned char sysExStart = 0xF0;
    static constexpr unsigned char sysExEnd = 0xF7;

    std::mutex listenerLock;
    Listener listener;
    MidiBytes partial;           // the reading thread's: system-exclusive bytes until their F7

    std::mutex queueLock;
    std::condition_variable queued;
    std::multimap<Clock::time_point, MidiBytes> pending;
    bool stopped = false;
};
