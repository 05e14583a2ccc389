#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "support/device/StreamKeyboardLine.h"

// The simulated keyboard's end of a USB MIDI function: the gadget side's raw
// MIDI node, plain bytes each way. The node exists only while the device is
// plugged in; the line opens it whenever it appears and lets it go when the
// kernel signals the unplug (a poll error). One thread owns the node: it
// reads and writes the answers when they are due (StreamKeyboardLine joins
// and keeps the messages). Answers due while no node is open are dropped, as
// an unplugged keyboard's are.
class RawMidiKeyboardLine final : public StreamKeyboardLine
{
public:
    explicit RawMidiKeyboardLine (std::string deviceNode);
    ~RawMidiKeyboardLine() override;

    RawMidiKeyboardLine (const RawMidiKeyboardLine&) = delete;
    RawMidiKeyboardLine& operator= (const RawMidiKeyboardLine&) = delete;

    // True once the node is open, at most the time-out.
    bool waitUntilOpen (std::chrono::milliseconds timeout) const;
    bool isOpen() const;
    int hangUps() const noexcept            { return hungUp.load(); }
    int deliveriesDropped() const noexcept  { return dropped.load(); }

private:
    void run();
    bool tryOpen();
    void closeNode();
    void readAvailable();

    const std::string node;
    int fd = -1;                 // the thread's alone
    std::atomic<bool> ending { false };
    std::atomic<int> hungUp { 0 }, dropped { 0 };

    mutable std::mutex stateLock;
    mutable std::condition_variable changed;
    bool open = false;

    MidiBytes writing;           // the answer going out
    size_t written = 0;

    std::thread worker;
};
