#include "shell/platform/XdgOpener.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined (__linux__)
 #include <sys/syscall.h>
#endif

extern char** environ;

namespace
{
    bool isExecutableFile (const juce::File& file)
    {
        return file.existsAsFile() && ::access (file.getFullPathName().toRawUTF8(), X_OK) == 0;
    }

    std::string executableOnPath (const juce::String& program)
    {
        if (program.containsChar ('/'))
            return isExecutableFile (juce::File::getCurrentWorkingDirectory().getChildFile (program))
                       ? juce::File::getCurrentWorkingDirectory().getChildFile (program).getFullPathName().toStdString()
                       : std::string();

        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");

        for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
        {
            if (folder.isEmpty())
                continue;

            const auto candidate = juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile (program) : juce::File();

            if (isExecutableFile (candidate))
                return candidate.getFullPathName().toStdString();
        }

        return {};
    }

    // The child's status as waitpid gives it; -1 when it could not be had.
    int waitForExit (pid_t child)
    {
        int status = 0;

        while (::waitpid (child, &status, 0) < 0)
            if (errno != EINTR)
                return -1;

        return status;
    }

    // Only system calls between fork and exec: the other threads may hold any lock.

    // The viewer has no terminal of its own: it neither reads the editor's
    // input nor writes into its output.
    void detachStandardStreams()
    {
        const int devNull = ::open ("/dev/null", O_RDWR);

        if (devNull < 0)
            return;

        ::dup2 (devNull, STDIN_FILENO);
        ::dup2 (devNull, STDOUT_FILENO);
        ::dup2 (devNull, STDERR_FILENO);

        if (devNull > STDERR_FILENO)
            ::close (devNull);
    }

    void closeDescriptors (int first, int last)
    {
        if (first > last)
            return;

       #if defined (__linux__) && defined (SYS_close_range)
        if (::syscall (SYS_close_range, static_cast<unsigned> (first), static_cast<unsigned> (last), 0u) == 0)
            return;
       #endif

        const auto limit = ::sysconf (_SC_OPEN_MAX);
        const auto end = std::min (static_cast<long> (last), (limit > 0 ? limit : 1024) - 1);

        for (long fd = first; fd <= end; ++fd)
            ::close (static_cast<int> (fd));
    }

    // Every descriptor from 3 on but the one kept.
    void closeInheritedDescriptorsBut (int kept)
    {
        closeDescriptors (3, kept - 1);
        closeDescriptors (kept + 1, INT_MAX);
    }

    // Reads the whole of an int, or nothing when the other end closes first.
    bool readReport (int fd, int& value)
    {
        auto* bytes = reinterpret_cast<char*> (&value);
        size_t got = 0;

        while (got < sizeof value)
        {
            const auto n = ::read (fd, bytes + got, sizeof value - got);

            if (n > 0)
                got += static_cast<size_t> (n);
            else if (n == 0 || errno != EINTR)
                return false;
        }

        return true;
    }
}

XdgOpener::XdgOpener (juce::String programToRun)
    : program (std::move (programToRun))
{
}

bool XdgOpener::open (const juce::File& document, std::function<void()> failedLater)
{
    const auto executable = executableOnPath (program);

    if (executable.empty())
        return false;

    std::string argument = document.getFullPathName().toStdString();
    std::string name = program.toStdString();
    std::vector<char*> argv { name.data(), argument.data(), nullptr };

    // A failed exec writes its errno here; a successful one closes the
    // child's end, so the read below sees the end of the pipe.
    int report[2];

    if (::pipe2 (report, O_CLOEXEC) != 0)
        return false;

    const pid_t child = ::fork();

    if (child == 0)
    {
        // Above the standard streams, so that replacing them cannot close it.
        const int reportFd = ::fcntl (report[1], F_DUPFD_CLOEXEC, 3);

        // Unreported, this still ends as a failed opener.
        if (reportFd < 0)
            ::_exit (127);

        ::setsid();
        detachStandardStreams();
        closeInheritedDescriptorsBut (reportFd);
        ::execve (executable.c_str(), argv.data(), environ);

        const int error = errno;
        [[maybe_unused]] const auto written = ::write (reportFd, &error, sizeof error);
        ::_exit (127);
    }

    ::close (report[1]);

    if (child < 0)
    {
        ::close (report[0]);
        return false;
    }

    int execError = 0;
    const bool execFailed = readReport (report[0], execError);
    ::close (report[0]);

    if (execFailed)
    {
        waitForExit (child);
        return false;
    }

    // The opener may run as long as the viewer does: a thread of its own
    // waits for its end and reaps it. Without that thread the opener is only
    // left unreaped; it has started all the same.
    juce::Thread::launch ([child, failedLater = std::move (failedLater)]() mutable
    {
        const auto status = waitForExit (child);
        const bool succeeded = status >= 0 && WIFEXITED (status) && WEXITSTATUS (status) == 0;

        if (! succeeded && failedLater != nullptr)
            juce::MessageManager::callAsync (std::move (failedLater));
    });

    return true;
}
