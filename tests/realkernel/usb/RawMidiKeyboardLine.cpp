#include "RawMidiKeyboardLine.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace
{
constexpr unsigned char sysExStart = 0xF0;
constexpr unsigned char sysExEnd = 0xF7;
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
    return changed.wait_for (guard, timeout, [this] { return open; });
}

bool RawMidiKeyboardLine::isOpen() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return open;
}

void RawMidiKeyboardLine::listen (Listener newListener)
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    listener = std::move (newListener);
}

void RawMidiKeyboardLine::stopListening()
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    listener = nullptr;
}

void RawMidiKeyboardLine::deliver (MidiBytes bytes, std::chrono::milliseconds delay)
{
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        pending.emplace (Clock::now() + delay, std::move (bytes));
    }

    changed.notify_all();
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

            while (takeDue (lost, next))
                ++dropped;

            std::this_thread::sleep_for (openStep);
            continue;
        }

        auto next = Clock::now() + idleStep;

        if (writing.empty())
        {
            written = 0;

            if (! takeDue (writing, next))
                writing.clear();
        }

        Clock::duration wait = idleStep;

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

// The first due answer into `into`; else false, with `next` the time the next one falls due.
bool RawMidiKeyboardLine::takeDue (MidiBytes& into, Clock::time_point& next)
{
    const std::lock_guard<std::mutex> guard (stateLock);

    if (pending.empty())
        return false;

    if (pending.begin()->first > Clock::now())
    {
        next = std::min (next, pending.begin()->first);
        return false;
    }

    into = std::move (pending.begin()->second);
    pending.erase (pending.begin());
    return true;
}

bool RawMidiKeyboardLine::tryOpen()
{
    fd = ::open (node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return false;

    // Anything half heard or half said belongs to the last plug-in.
    partial.clear();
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

    for (;;)
    {
        const auto n = ::read (fd, buffer, sizeof (buffer));

        if (n <= 0)
            return;

        heard (buffer, static_cast<size_t> (n));
    }
}

// Plain MIDI bytes: a system-exclusive message is whole at its F7, anything
// else goes a byte at a time, for the keyboard to refuse.
void RawMidiKeyboardLine::heard (const unsigned char* bytes, size_t size)
{
    std::vector<MidiBytes> whole;

    for (size_t i = 0; i < size; ++i)
    {
        const auto byte = bytes[i];

        if (byte == sysExStart)
            partial.assign (1, byte);
        else if (! partial.empty())
            partial.push_back (byte);
        else
            whole.push_back ({ byte });

        if (byte == sysExEnd && ! partial.empty())
        {
            whole.push_back (std::move (partial));
            partial.clear();
        }
    }

    const std::lock_guard<std::mutex> guard (listenerLock);

    if (listener != nullptr)
        for (const auto& message : whole)
            listener (message);
}
