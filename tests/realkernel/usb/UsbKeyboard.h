#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "HidGadgetKeyboard.h"
#include "RawMidiKeyboardLine.h"
#include "UsbGadget.h"
#include "support/device/SimulatedKeyboard.h"
#include "support/updater/SimulatedUpdateKeyboard.h"

// The simulated keyboard as a real USB device on the test machine's own bus:
// in Edit Mode a USB MIDI device (its protocol SimulatedKeyboard, on the
// gadget's raw MIDI node), started in update mode a USB HID device (its
// protocol SimulatedUpdateKeyboard, on the gadget's HID node). The computer's
// side sees what it sees of a keyboard: snd-usb-audio makes the MIDI device a
// sequencer client named after the product, usbhid makes the HID device a
// hidraw node. One face is plugged in at a time; plugging in the other is
// the keyboard restarted in the other mode.
class UsbKeyboard
{
public:
    using ms = std::chrono::milliseconds;

    static constexpr int gadgetCard = 7;     // the gadget side's own sound card
    static constexpr std::uint16_t vendorId = 0x8F0A;
    static constexpr std::uint16_t editModeProductId = 0x4701;
    static constexpr std::uint16_t updateModeProductId = 0x4702;

    explicit UsbKeyboard (std::string serial = "QZ61-SIM-0001");
    ~UsbKeyboard();     // unplugged; the test fails on anything either protocol did not expect

    UsbKeyboard (const UsbKeyboard&) = delete;
    UsbKeyboard& operator= (const UsbKeyboard&) = delete;

    // Empty when both faces were made.
    std::string error() const;

    // Each unplugs the other face first, then waits, at most the time-out,
    // until the computer's side has the device (the sequencer client with
    // its port and the gadget's node open, or the hidraw node) and no longer
    // the other one.
    bool plugInEditMode (ms timeout);
    bool plugInUpdateMode (ms timeout);
    void unplug();

    // The computer's side: the kernel's sequencer client of the keyboard
    // (-1 without one) and the hidraw node with its serial ("" without one).
    int hostClient() const;
    std::string hostHidrawNode() const;
    bool waitUntilGone (ms timeout) const;

    SimulatedKeyboard& editMode()            { return keyboard; }
    SimulatedUpdateKeyboard& updateMode()    { return updater; }
    RawMidiKeyboardLine& midiLine()          { return line; }
    const HidGadgetKeyboard& hidFace() const { return updateFace; }
    const std::string& serial() const        { return serialNumber; }

private:
    void unplugLocked();

    const std::string serialNumber;
    mutable std::mutex plugLock;
    UsbGadget midiGadget, hidGadget;
    RawMidiKeyboardLine line;
    SimulatedKeyboard keyboard;
    SimulatedUpdateKeyboard updater;
    HidGadgetKeyboard updateFace;
};
