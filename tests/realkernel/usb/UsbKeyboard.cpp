/*
 * Runs the simulated keyboard as two USB gadgets, a MIDI one for Edit Mode and a HID one for
 * update mode, and watches the computer's side to see whether each shows up. The constructor makes
 * both gadgets with one serial but different product ids. It ties the gadget's raw MIDI line to
 * the Edit Mode protocol and the HID node to the update protocol. Every plug change takes plugLock
 * and unplugs both faces first, so at most one is bound. The host checks read
 * /proc/asound/seq/clients and /sys/class/hidraw, and are polled every 10 ms until a time-out.
 */
#include "UsbKeyboard.h"

#include <gmock/gmock.h>

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <thread>

namespace
{
constexpr auto pollStep = std::chrono::milliseconds (10);

// Both gadgets share the vendor id, strings and serial and differ only in product id, which lets
// hostHidrawNode find the update face alone.
UsbGadget::Identity identity (std::uint16_t productId, const std::string& serial)
{
    return { UsbKeyboard::vendorId, productId, "Varnholt", "QZ61", serial };
}

// The process id keeps the gadget folder names of two test processes on one machine apart.
std::string gadgetName (const char* face)
{
    return std::string ("qz61-") + face + "-" + std::to_string (::getpid());
}

// The condition is checked before any sleep, so a met condition returns at once. With a zero
// time-out it is checked once and then fails, since the deadline has already passed.
template <typename Condition>
bool waitUntil (std::chrono::milliseconds timeout, Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        std::this_thread::sleep_for (pollStep);
    }

    return true;
}
} // namespace

// The header declares serialNumber before the gadgets and line before keyboard, so both reads here
// see built members. The HID face's unplug callback takes plugLock, a non-recursive mutex, so it
// must not run on a thread that already holds it.
UsbKeyboard::UsbKeyboard (std::string serial)
    : serialNumber (std::move (serial)),
      midiGadget (UsbGadget::midi (gadgetName ("midi"), identity (editModeProductId, serialNumber), gadgetCard)),
      hidGadget (UsbGadget::hid (gadgetName ("hid"), identity (updateModeProductId, serialNumber))),
      line ("/dev/snd/midiC" + std::to_string (gadgetCard) + "D0"),
      keyboard (line),
      updateFace (updater, "/dev/hidg0", [this] { const std::lock_guard<std::mutex> guard (plugLock); hidGadget.unplug(); })
{
}

UsbKeyboard::~UsbKeyboard()
{
    unplug();
    EXPECT_THAT (keyboard.surprises(), testing::IsEmpty());
}

// The MIDI gadget's failure is reported first; if both are empty, the result is empty.
std::string UsbKeyboard::error() const
{
    return midiGadget.error().empty() ? hidGadget.error() : midiGadget.error();
}

// The caller holds plugLock. The HID face is told it is unplugged before either gadget is unbound,
// and the results of both unplugs are ignored.
void UsbKeyboard::unplugLocked()
{
    updateFace.setPluggedIn (false);
    midiGadget.unplug();
    hidGadget.unplug();
}

void UsbKeyboard::unplug()
{
    const std::lock_guard<std::mutex> guard (plugLock);
    unplugLocked();
}

// The lock covers only the gadget changes. The waits below need none of it, and holding it would
// block the HID face's unplug callback.
bool UsbKeyboard::plugInEditMode (ms timeout)
{
    {
        const std::lock_guard<std::mutex> guard (plugLock);
        unplugLocked();

        if (! midiGadget.plugIn())
            return false;
    }

    // These are two waits, each up to the full time-out. Edit Mode counts as reached once the
    // sequencer client with its port exists and no hidraw node with this serial is left.
    return line.waitUntilOpen (timeout) && waitUntil (timeout, [this] { return hostClient() >= 0 && hostHidrawNode().empty(); });
}

bool UsbKeyboard::plugInUpdateMode (ms timeout)
{
    {
        const std::lock_guard<std::mutex> guard (plugLock);
        unplugLocked();

        if (! hidGadget.plugIn())
            return false;

        // The updater learns the update-mode ids before it opens the device by them. The HID face
        // is marked plugged in last, once the gadget is bound.
        updater.setIds (vendorId, updateModeProductId);
        updater.openDevice (vendorId, updateModeProductId);
        updateFace.setPluggedIn (true);
    }

    return waitUntil (timeout, [this] { return ! hostHidrawNode().empty() && hostClient() < 0; });
}

bool UsbKeyboard::waitUntilGone (ms timeout) const
{
    return waitUntil (timeout, [this] { return hostClient() < 0 && hostHidrawNode().empty(); });
}

// A kernel client "QZ61" with the port "QZ61 MIDI 1", as /proc lists the sequencer's clients.
int UsbKeyboard::hostClient() const
{
    std::ifstream clients ("/proc/asound/seq/clients");
    const std::regex clientLine (R"(^Client +([0-9]+) : "QZ61" \[Kernel)");
    const std::regex portLine (R"(^  Port +[0-9]+ : "QZ61 MIDI 1")");
    std::string text;
    int current = -1;

    while (std::getline (clients, text))
    {
        std::smatch match;

        if (std::regex_search (text, match, clientLine))
            current = std::stoi (match[1]);
        else if (text.rfind ("Client", 0) == 0)
            current = -1;
        else if (current >= 0 && std::regex_search (text, portLine))
            return current;
    }

    return -1;
}

// The hidraw node whose device carries this keyboard's ids and serial.
std::string UsbKeyboard::hostHidrawNode() const
{
    std::string found;
    char id[64];
    // Each id is printed as eight upper-case hex digits: vendor 0x8F0A gives 00008F0A, product
    // 0x4702 gives 00004702.
    std::snprintf (id, sizeof (id), "HID_ID=0003:%08X:%08X", vendorId, updateModeProductId);

    // With no hidraw folder the result is "". Entries such as "." have no uevent to read, so they
    // never match.
    if (auto* folder = ::opendir ("/sys/class/hidraw"))
    {
        while (auto* entry = ::readdir (folder))
        {
            const std::string node = entry->d_name;
            std::ifstream uevent ("/sys/class/hidraw/" + node + "/device/uevent");
            bool ids = false, serial = false;

            for (std::string text; std::getline (uevent, text);)
            {
                ids = ids || text == id;
                serial = serial || text == "HID_UNIQ=" + serialNumber;
            }

            // Both lines must be in the same uevent, and the node must exist under /dev; if
            // several nodes match, the last one read is kept.
            if (ids && serial && ::access (("/dev/" + node).c_str(), F_OK) == 0)
                found = "/dev/" + node;
        }

        ::closedir (folder);
    }

    return found;
}
