/*
 * Drives the gadget side's raw MIDI node from one worker thread, which the constructor starts.
 * Each pass opens the node if it is closed and takes the next due answer when none is pending. It
 * then polls for input and, when bytes are pending, for room to write them. Incoming bytes go to
 * heard in the base class. The open flag, guarded by stateLock and signalled through changed, lets
 * waitUntilOpen block until the thread has opened the node.
 */
#include "RawMidiKeyboardLine.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace
{
constexpr auto idleStep = std::chrono::milliseconds (20);
constexpr auto openStep = std::chrono::milliseconds (5);
} // namespace

RawMidiKeyboardLine::RawMidiKeyboardLine (std::string deviceNode)
    : node (std::move (deviceNode))
{
    worker = std::thread ([this] { run(); });
}

RawMidiKeyboardLine::~RawMidiKeyboardLine()
{
    ending.store (true);
    changed.notify_all();

    if (worker.joinable())
        worker.join();

    closeNode();
}

bool RawMidiKeyboardLine::waitUntilOpen (std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard (stateLock);
    // The predicate form returns at once if the node is already open and ignores spurious
    // wake-ups.
    return changed.wait_for (guard, timeout, [this] { return open; });
}

bool RawMidiKeyboardLine::isOpen() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return open;
}

//==============================================================================
void RawMidiKeyboardLine::run()
{
    while (! ending.load())
    {
        if (fd < 0 && ! tryOpen())
        {
            // Unplugged: what falls due is lost.
            MidiBytes lost;
            Clock::time_point next;

            // Each due answer taken while no node is open counts as one dropped delivery.
            while (takeDue (lost, next))
                ++dropped;

            std::this_thread::sleep_for (openStep);
            continue;
        }

        auto next = Clock::now() + idleStep;

        // Only one answer is in flight at a time; written is reset so the next write starts at its
        // first byte.
        if (writing.empty())
        {
            written = 0;

            if (! takeDue (writing, next))
                writing.clear();
        }

        Clock::duration wait = idleStep;

        // With nothing to write, the poll waits until next, capped at 20 ms and clamped at zero.
        // With next 7 ms away the wait is 7 ms; with next already past there is no wait.
        if (writing.empty())
            wait = std::max (Clock::duration::zero(), std::min (wait, next - Clock::now()));

        pollfd descriptor { fd, static_cast<short> (POLLIN | (writing.empty() ? 0 : POLLOUT)), 0 };
        const auto waitMs = static_cast<int> (std::chrono::duration_cast<std::chrono::milliseconds> (wait).count());

        if (::poll (&descriptor, 1, waitMs) <= 0)
            continue;

        if ((descriptor.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        {
            ++hungUp;
            closeNode();
            continue;
        }

        if ((descriptor.revents & POLLIN) != 0)
            readAvailable();

        if ((descriptor.revents & POLLOUT) != 0 && ! writing.empty())
        {
            const auto n = ::write (fd, writing.data() + written, writing.size() - written);

            if (n > 0)
                written += static_cast<size_t> (n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
            {
                ++hungUp;
                closeNode();
                continue;
            }

            if (written >= writing.size())
                writing.clear();
        }
    }
}

bool RawMidiKeyboardLine::tryOpen()
{
    fd = ::open (node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return false;

    // Anything half heard or half said belongs to the last plug-in.
    forgetPartMessage();
    writing.clear();
    written = 0;

    {
        const std::lock_guard<std::mutex> guard (stateLock);
        open = true;
    }

    changed.notify_all();
    return true;
}

void RawMidiKeyboardLine::closeNode()
{
    if (fd >= 0)
        ::close (fd);

    fd = -1;

    {
        const std::lock_guard<std::mutex> guard (stateLock);
        open = false;
    }

    changed.notify_all();
}

void RawMidiKeyboardLine::readAvailable()
{
    unsigned char buffer[1024];

    // Reads until the nonblocking node is empty, so poll does not report the same input again.
    for (;;)
    {
        const auto n = ::read (fd, buffer, sizeof (buffer));

        if (n <= 0)
            return;

        heard (buffer, static_cast<size_t> (n));
    }
}
