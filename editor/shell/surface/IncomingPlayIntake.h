#pragma once

#include "device/MidiBytes.h"
#include "shell/surface/PadPositions.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

// The keyboard's own Play Mode messages, taken in on the MIDI input thread:
// a key played or let go goes out at once, on that thread; of the volume,
// the joystick and the multi only the newest of each kind is kept, and one
// update at a time shows them on the message thread. Made and destroyed on
// the message thread, with its outlets set before the first message; handle
// and close may be called from any thread.
class IncomingPlayIntake
{
public:
    // What is newer than the last update showed.
    struct Moves
    {
        int multi = -1;                         // -1 for none new
        int volume = -1;                        // 0 to 100, -1 for none new
        std::optional<PadPosition> knob;        // the pitch knob's top-left in the window
    };

    struct Outlets
    {
        // On the thread that handles the message: it may only set flags and post.
        std::function<void (int key, bool down)> keyPlayed;
        // On the message thread; a multi change comes first, so a volume kept after it is newer.
        std::function<void (const Moves& moves)> showMoves;
    };

    IncomingPlayIntake() = default;
    // Closes, waiting for a message under way.
    ~IncomingPlayIntake();

    // One message received in Play Mode.
    void handle (const MidiBytes& bytes);
    // No message is handled from here on; waits for one under way.
    void close();

    Outlets outlets;

private:
    void take (const MidiBytes& bytes);
    void showNewest();

    std::atomic<int> pitchX { 64 }, pitchY { 64 };  // the joystick's last values
    std::atomic<int> volume { -1 };
    std::atomic<int> knobPosition { -1 };           // x << 16 | y, -1 for none new
    std::atomic<int> multi { -1 };
    std::atomic<bool> updatePosted { false };
    std::mutex lock;                                // held while a message is handled
    bool open = true;                               // under lock

    JUCE_DECLARE_WEAK_REFERENCEABLE (IncomingPlayIntake)
    // Made here, on the message thread, and copied by the MIDI input thread.
    const juce::WeakReference<IncomingPlayIntake> self { this };

    JUCE_DECLARE_NON_COPYABLE (IncomingPlayIntake)
};
