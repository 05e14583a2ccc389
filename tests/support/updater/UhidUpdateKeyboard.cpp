/*
 * Bridges the simulated keyboard to the kernel's uhid interface so that a real hidraw device
 * carries its protocol. The constructor registers the device with a report descriptor and an id
 * unique to this instance, then starts a thread that polls /dev/uhid. That thread forwards opens
 * and closes, feeds output reports to the simulation, sends every reply queued by then back as
 * input reports, and refuses report requests. Every event written to the kernel goes through
 * `write`, which takes `writeLock`.
 */
#include "support/updater/UhidUpdateKeyboard.h"

#include "support/updater/SimulatedUpdateKeyboard.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>

namespace
{
// A vendor-defined device with one 64-byte input and one 64-byte output
// report and no report ids: the first byte of every report is its own.
constexpr std::uint8_t reportDescriptor[] = {
    0x06, 0x00, 0xFF,   // usage page: vendor defined
    0x09, 0x01,         // usage 1
    0xA1, 0x01,         // collection: application
    0x15, 0x00,         //   logical minimum 0
    0x26, 0xFF, 0x00,   //   logical maximum 255
    0x75, 0x08,         //   report size: 8 bits
    0x95, 0x40,         //   report count: 64
    0x09, 0x01,         //   usage 1
    0x81, 0x02,         //   input: data, variable, absolute
    0x95, 0x40,         //   report count: 64
    0x09, 0x01,         //   usage 1
    0x91, 0x02,         //   output: data, variable, absolute
    0xC0                // end collection
};

constexpr std::size_t reportSize = 64;
constexpr int pollMs = 20;

// Counts instances within this process, so that each one gets its own unique id.
std::atomic<int> made { 0 };

void copyText (std::uint8_t* to, std::size_t capacity, const std::string& text)
{
    // Copies at most capacity - 1 bytes and leaves the last byte as the zeroed event has it, so
    // the kernel always finds a terminator; longer text is cut.
    std::memcpy (to, text.data(), std::min (capacity - 1, text.size()));
}
} // namespace

UhidUpdateKeyboard::UhidUpdateKeyboard (SimulatedUpdateKeyboard& protocol, std::uint16_t vendorId, std::uint16_t productId,
                                        const std::string& name)
    : keyboard (protocol), vendor (vendorId), product (productId),
      uniqueId ("qz61-sim-" + std::to_string (::getpid()) + "-" + std::to_string (++made))
{
    // On failure `fd` stays negative, `isAttached` reports false, and no thread is started.
    fd = ::open ("/dev/uhid", O_RDWR | O_CLOEXEC);

    if (fd < 0)
        return;

    // The simulation must answer for the same ids that the kernel device presents, because `run`
    // passes them to `openDevice` and `take` passes them to `countDevices`.
    keyboard.setIds (vendor, product);

    uhid_event create {};
    create.type = UHID_CREATE2;
    copyText (create.u.create2.name, sizeof (create.u.create2.name), name);
    copyText (create.u.create2.uniq, sizeof (create.u.create2.uniq), uniqueId);
    create.u.create2.rd_size = sizeof (reportDescriptor);
    create.u.create2.bus = 0x03;    // USB
    create.u.create2.vendor = vendor;
    create.u.create2.product = product;
    std::memcpy (create.u.create2.rd_data, reportDescriptor, sizeof (reportDescriptor));

    // A short or failed write means the kernel made no device, so the descriptor is closed and
    // `fd` is reset to -1, which `isAttached` reports.
    if (! write (&create, sizeof (create)))
    {
        ::close (fd);
        fd = -1;
        return;
    }

    // Started only after the create event succeeded, so `run` never polls a descriptor without a
    // device behind it.
    events = std::thread ([this] { run(); });
}

UhidUpdateKeyboard::~UhidUpdateKeyboard()
{
    unplug();
}

void UhidUpdateKeyboard::unplug()
{
    // `run` checks this flag at least once every `pollMs` (20 ms), so the join waits about one
    // poll plus any event in progress.
    ending.store (true);

    if (events.joinable())
        events.join();

    // A second call, or the destructor after `unplug`, returns here.
    if (fd < 0)
        return;

    uhid_event destroy {};
    destroy.type = UHID_DESTROY;
    write (&destroy, sizeof (destroy));
    ::close (fd);
    fd = -1;
}

// The node is /sys/class/hidraw/hidrawN, whose device carries this keyboard's unique id.
std::string UhidUpdateKeyboard::waitForDeviceNode (int timeoutMs) const
{
    // The deadline is checked only after a scan, so even a time-out of 0 scans sysfs once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (fd >= 0)
    {
        if (auto* folder = ::opendir ("/sys/class/hidraw"))
        {
            std::string found;

            while (auto* entry = ::readdir (folder))
            {
                const std::string node = entry->d_name;
                // Entries without a readable uevent file, such as "." and "..", yield no lines and
                // are skipped.
                std::ifstream uevent ("/sys/class/hidraw/" + node + "/device/uevent");
                std::string line;

                while (std::getline (uevent, line))
                    if (line == "HID_UNIQ=" + uniqueId)
                        found = "/dev/" + node;
            }

            ::closedir (folder);

            // Sysfs can list the node before its /dev file exists, so the search keeps polling
            // until the file is there.
            if (! found.empty() && ::access (found.c_str(), F_OK) == 0)
                return found;
        }

        if (std::chrono::steady_clock::now() > deadline)
            break;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    return {};
}

bool UhidUpdateKeyboard::write (const void* event, std::size_t size)
{
    const std::lock_guard<std::mutex> guard (writeLock);
    // Succeeds only when the whole event went out in one call.
    return ::write (fd, event, size) == static_cast<ssize_t> (size);
}

void UhidUpdateKeyboard::run()
{
    pollfd descriptor { fd, POLLIN, 0 };

    while (! ending.load())
    {
        // The short time-out lets the loop notice `ending`; time-outs and poll errors simply start
        // the next round.
        if (::poll (&descriptor, 1, pollMs) <= 0)
            continue;

        uhid_event event {};

        if (::read (fd, &event, sizeof (event)) <= 0)
            continue;

        switch (event.type)
        {
            case UHID_OPEN:
                // Sent when a process opens the hidraw node, so the simulation's open state
                // follows the real device's.
                keyboard.openDevice (vendor, product);
                break;

            case UHID_CLOSE:
                keyboard.closeDevice();
                break;

            case UHID_OUTPUT:
                take (event.u.output.data, event.u.output.size);
                break;

            case UHID_GET_REPORT:
            case UHID_SET_REPORT:
                refuseReportRequest (event);
                break;

            default:
                break;
        }
    }
}

// The update protocol uses no feature reports.
void UhidUpdateKeyboard::refuseReportRequest (const uhid_event& request)
{
    uhid_event reply {};

    if (request.type == UHID_GET_REPORT)
    {
        reply.type = UHID_GET_REPORT_REPLY;
        reply.u.get_report_reply.id = request.u.get_report.id;
        // EIO makes the kernel fail the caller's feature report request.
        reply.u.get_report_reply.err = EIO;
    }
    else
    {
        reply.type = UHID_SET_REPORT_REPLY;
        reply.u.set_report_reply.id = request.u.set_report.id;
        reply.u.set_report_reply.err = EIO;
    }

    write (&reply, sizeof (reply));
}

// A write of 65 bytes whose first is 0 is a report without an id, with the
// id byte in front as hidapi's convention has it: the device drops it.
void UhidUpdateKeyboard::take (const std::uint8_t* data, std::size_t size)
{
    // For example, hidapi's 65-byte write [0x00, 0xAA, …] reaches the simulation as the 64 bytes
    // starting at 0xAA.
    if (size == reportSize + 1 && data[0] == 0)
    {
        ++data;
        --size;
    }

    // Counted before forwarding, so the report after which the device vanishes is included.
    ++taken;
    keyboard.writeReport (data, size);

    // Gone after this report, as its fault script says.
    if (keyboard.countDevices (vendor, product) == 0)
    {
        uhid_event destroy {};
        destroy.type = UHID_DESTROY;
        write (&destroy, sizeof (destroy));
        return;
    }

    std::array<std::uint8_t, reportSize> reply {};

    // A time-out of 0 drains only the replies queued by now; one the simulation marks late stays
    // queued and goes out after the next report.
    for (int n = keyboard.readReport (reply.data(), reply.size(), 0); n > 0; n = keyboard.readReport (reply.data(), reply.size(), 0))
        sendInput (reply.data(), static_cast<std::size_t> (n));
}

void UhidUpdateKeyboard::sendInput (const std::uint8_t* report, std::size_t size)
{
    uhid_event input {};
    input.type = UHID_INPUT2;
    input.u.input2.size = static_cast<std::uint16_t> (size);
    std::memcpy (input.u.input2.data, report, size);
    write (&input, sizeof (input));
}
