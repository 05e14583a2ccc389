#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class SimulatedUpdateKeyboard;

// The simulated keyboard in update mode on the gadget side of a USB HID
// function: the 64-byte output reports the computer writes arrive on the
// function's node (/dev/hidgN) and go to the update protocol, its replies go
// back as input reports. The node gives no sign of an unplug, so the face
// opens it while told the device is plugged in and checks that it still
// exists. When the protocol's fault script pulls the keyboard out after a
// packet, pullOut is called (it unplugs the device).
class HidGadgetKeyboard
{
public:
    HidGadgetKeyboard (SimulatedUpdateKeyboard& protocol, std::string deviceNode, std::function<void()> pullOut);
    ~HidGadgetKeyboard();

    HidGadgetKeyboard (const HidGadgetKeyboard&) = delete;
    HidGadgetKeyboard& operator= (const HidGadgetKeyboard&) = delete;

    // Whether the device is plugged in now: the node is opened or let go.
    void setPluggedIn (bool plugged);

    int reportsTaken() const noexcept       { return taken.load(); }
    int repliesSent() const noexcept        { return sent.load(); }
    int repliesDropped() const noexcept     { return dropped.load(); }

private:
    void run();
    void take (const std::uint8_t* report, std::size_t size);
    bool sendInput (const std::uint8_t* report, std::size_t size);
    void closeNode();

    SimulatedUpdateKeyboard& keyboard;
    const std::string node;
    const std::function<void()> pullOut;
    int fd = -1;                 // the thread's alone
    std::atomic<bool> plugged { false }, ending { false };
    std::atomic<int> taken { 0 }, sent { 0 }, dropped { 0 };
    std::thread worker;
};
