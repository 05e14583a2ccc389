#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One USB device made of the gadget framework through configfs: its ids, its
// strings, one configuration and one function (USB MIDI or HID). Plugging it
// in binds it to the device controller (dummy_hcd's, in the test machine);
// the computer's side then enumerates it as it does a real one. Only one
// gadget is plugged into a controller at a time.
class UsbGadget
{
public:
    struct Identity
    {
        std::uint16_t vendorId, productId;
        std::string manufacturer, product, serial;
    };

    // A MIDI function with one port each way; its raw MIDI node on this
    // side is /dev/snd/midiC<cardIndex>D0 while plugged in.
    static UsbGadget midi (const std::string& name, const Identity& identity, int cardIndex);

    // A HID function with 64-byte input and output reports and no report id.
    static UsbGadget hid (const std::string& name, const Identity& identity);

    ~UsbGadget();     // unplugged and its folders removed

    UsbGadget (UsbGadget&& other) noexcept;
    UsbGadget (const UsbGadget&) = delete;
    UsbGadget& operator= (const UsbGadget&) = delete;
    UsbGadget& operator= (UsbGadget&&) = delete;

    // Empty once made; else what failed.
    const std::string& error() const noexcept      { return failure; }

    bool plugIn();       // false (with error()) when the controller refuses
    bool unplug();
    bool isPluggedIn() const;

    // The first device controller of the machine, "" without one.
    static std::string controller();
    static bool available();

private:
    UsbGadget (const std::string& name, const Identity& identity, const std::string& function,
               const std::vector<std::pair<std::string, std::string>>& attributes);

    bool writeFile (const std::string& path, const std::string& text);
    bool makeFolder (const std::string& path);
    void remove();

    std::string root, function;
    std::vector<std::string> made;     // folders and links, in the order made
    std::string failure;
};
