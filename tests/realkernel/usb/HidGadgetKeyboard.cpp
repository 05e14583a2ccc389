/*
 * Connects the simulated update-mode keyboard to a USB HID gadget node through one worker thread,
 * which the constructor starts. While the plugged flag is set, the thread opens the node, polls it
 * for output reports and passes each one to the protocol through take. take sends the protocol's
 * ready replies back as 64-byte input reports. Only the thread touches the descriptor until the
 * destructor has joined it.
 */
#include "HidGadgetKeyboard.h"

#include "support/updater/SimulatedUpdateKeyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>

namespace
{
constexpr std::size_t reportSize = 64;
constexpr int pollMs = 20;
constexpr int sendCeilingMs = 2000;     // the computer reads every frame; far more is a lost reply
constexpr auto openStep = std::chrono::milliseconds (5);
} // namespace

HidGadgetKeyboard::HidGadgetKeyboard (SimulatedUpdateKeyboard& protocol, std::string deviceNode, std::function<void()> pull)
    : keyboard (protocol), node (std::move (deviceNode)), pullOut (std::move (pull))
{
    worker = std::thread ([this] { run(); });
}

HidGadgetKeyboard::~HidGadgetKeyboard()
{
    ending.store (true);

    if (worker.joinable())
        worker.join();

    closeNode();
}

void HidGadgetKeyboard::setPluggedIn (bool isPlugged)
{
    plugged.store (isPlugged);
}

void HidGadgetKeyboard::closeNode()
{
    if (fd >= 0)
        ::close (fd);

    fd = -1;
}

void HidGadgetKeyboard::run()
{
    std::array<std::uint8_t, reportSize + 1> report {};

    while (! ending.load())
    {
        // Unplugged: the node is let go and the flag is checked again every 5 ms.
        if (! plugged.load())
        {
            closeNode();
            std::this_thread::sleep_for (openStep);
            continue;
        }

        if (fd < 0)
        {
            fd = ::open (node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);

            if (fd < 0)
                std::this_thread::sleep_for (openStep);

            continue;
        }

        pollfd descriptor { fd, POLLIN, 0 };
        const int ready = ::poll (&descriptor, 1, pollMs);

        // The node signals no unplug, so its existence is checked on each pass as well; on any
        // failure it is closed, and a later pass reopens it once it is back.
        if (ready < 0 || (descriptor.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 || ::access (node.c_str(), F_OK) != 0)
        {
            closeNode();
            continue;
        }

        if (ready == 0)
            continue;

        const auto n = ::read (fd, report.data(), report.size());

        if (n > 0)
            take (report.data(), static_cast<std::size_t> (n));
    }
}

void HidGadgetKeyboard::take (const std::uint8_t* report, std::size_t size)
{
    ++taken;
    keyboard.writeReport (report, size);

    // Gone after this report, as its fault script says.
    if (keyboard.countDevices (0, 0) == 0)
    {
        // Cleared before closing so that run keeps the node shut, instead of reopening it before
        // pullOut has unplugged the device.
        plugged.store (false);
        closeNode();
        pullOut();
        return;
    }

    std::array<std::uint8_t, reportSize> reply {};

    // A zero time-out drains every reply that is ready; each one counts as sent or dropped by what
    // sendInput returns.
    for (int n = keyboard.readReport (reply.data(), reply.size(), 0); n > 0; n = keyboard.readReport (reply.data(), reply.size(), 0))
        ++(sendInput (reply.data(), static_cast<std::size_t> (n)) ? sent : dropped);
}

// One input report; f_hid takes one at a time and the computer collects it at its next frame.
bool HidGadgetKeyboard::sendInput (const std::uint8_t* report, std::size_t size)
{
    // Short replies are padded with zeros to 64 bytes. A partial write waits up to 20 ms for room
    // and tries again, so about 100 tries fit in the 2000 ms ceiling.
    std::array<std::uint8_t, reportSize> full {};
    std::copy (report, report + std::min (size, reportSize), full.begin());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (sendCeilingMs);

    while (fd >= 0 && std::chrono::steady_clock::now() < deadline)
    {
        const auto n = ::write (fd, full.data(), full.size());

        if (n == static_cast<ssize_t> (full.size()))
            return true;

        pollfd descriptor { fd, POLLOUT, 0 };
        ::poll (&descriptor, 1, pollMs);

        if ((descriptor.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return false;
    }

    return false;
}
