#include "shell/app/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    // Shared with the handler, which may use nothing else: lock-free and
    // async-signal-safe.
    std::atomic<int> firstSignal { 0 };
    std::atomic<int> writeEnd { -1 };

    static_assert (std::atomic<int>::is_always_lock_free);

    void onQuitSignal (int number)
    {
        const int savedErrno = errno;
        int none = 0;

        if (! firstSignal.compare_exchange_strong (none, number))
        {
            // A second one: the process ends as the signal ends it by default,
            // once this handler returns and the signal is unblocked.
            ::signal (number, SIG_DFL);
            ::raise (number);
            errno = savedErrno;
            return;
        }

        const auto byte = static_cast<unsigned char> (number);
        [[maybe_unused]] const auto written = ::write (writeEnd.load(), &byte, 1);
        errno = savedErrno;
    }
}

QuitSignals::QuitSignals (std::function<void (int)> onQuit) : quit (std::move (onQuit))
{
    jassert (writeEnd.load() < 0);   // one at a time

    int ends[2] = { -1, -1 };

    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        jassertfalse;   // no signal is taken over: each ends the process as before
        return;
    }

    readEnd = ends[0];
    writeEnd = ends[1];
    firstSignal = 0;

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int fd) { takeReceived (fd); });

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset (&action.sa_mask);
    // Calls that the signal interrupts go on: other threads need not know of it.
    action.sa_flags = SA_RESTART;

    for (size_t i = 0; i < std::size (handled); ++i)
        ::sigaction (handled[i], &action, &previous[i]);
}

QuitSignals::~QuitSignals()
{
    if (readEnd < 0)
        return;

    for (size_t i = 0; i < std::size (handled); ++i)
        ::sigaction (handled[i], &previous[i], nullptr);

    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (writeEnd.exchange (-1));
    ::close (readEnd);
}

void QuitSignals::takeReceived (int fd)
{
    unsigned char bytes[16];
    ssize_t n = 0;

    while ((n = ::read (fd, bytes, sizeof bytes)) < 0 && errno == EINTR) {}

    // Only the first signal reaches the pipe; the later ones end the process.
    if (n > 0 && quit != nullptr)
        quit (bytes[0]);
}

int QuitSignals::received() noexcept
{
    return firstSignal.load();
}

void QuitSignals::endByReceivedSignal()
{
    const int number = firstSignal.load();

    if (number == 0)
        return;

    ::signal (number, SIG_DFL);

    sigset_t only;
    sigemptyset (&only);
    sigaddset (&only, number);
    ::pthread_sigmask (SIG_UNBLOCK, &only, nullptr);
    ::raise (number);

    // Not reached unless something holds the signal back.
    ::_exit (128 + number);
}

const char* QuitSignals::nameOf (int signal) noexcept
{
    switch (signal)
    {
        case SIGTERM:   return "SIGTERM";
        case SIGHUP:    return "SIGHUP";
        case SIGINT:    return "SIGINT";
        default:        return "a signal";
    }
}
