#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class SimulatedUpdateKeyboard;
struct uhid_event;

// The simulated keyboard in update mode as a real HID device: made through
// /dev/uhid, it appears to the system as a hidraw node that hidapi finds and
// opens as it finds a USB keyboard's. The reports the computer writes go to
// the simulated keyboard's protocol, its replies come back as input reports.
class UhidUpdateKeyboard
{
public:
    UhidUpdateKeyboard (SimulatedUpdateKeyboard& protocol, std::uint16_t vendorId = 0x8F0A, std::uint16_t productId = 0x4702,
                        const std::string& name = "Varnholt QZ61 Update");
    ~UhidUpdateKeyboard();     // unplugged

    UhidUpdateKeyboard (const UhidUpdateKeyboard&) = delete;
    UhidUpdateKeyboard& operator= (const UhidUpdateKeyboard&) = delete;

    // False where the kernel offers no uhid (or this user may not use it).
    bool isAttached() const noexcept            { return fd >= 0; }

    // Its hidraw node once the kernel has made it ("" until then, at most the time-out).
    std::string waitForDeviceNode (int timeoutMs) const;

    // Gone at once, as a keyboard pulled out of its socket.
    void unplug();

    // Output reports taken, in all.
    int reportsTaken() const noexcept           { return taken.load(); }

private:
    void run();
    void take (const std::uint8_t* data, std::size_t size);
    void refuseReportRequest (const uhid_event& request);
    void sendInput (const std::uint8_t* report, std::size_t size);
    bool write (const void* event, std::size_t size);

    SimulatedUpdateKeyboard& keyboard;
    const std::uint16_t vendor, product;
    std::string uniqueId;
    int fd = -1;
    std::atomic<bool> ending { false };
    std::atomic<int> taken { 0 };
    std::mutex writeLock;
    std::thread events;
};
