/*
 * Opens a document by running a program, detached from the editor. The program is looked up the
 * way a shell finds it, then started through a double fork, so it runs as a child of init in its
 * own session, with /dev/null for its standard streams and no other inherited descriptors. open
 * returns true only when the middle child exits with 0, which means the second fork worked; a
 * failed exec is not reported.
 */
#include "shell/XdgOpener.h"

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

    // A name with a slash is resolved against the working directory. Any other name is tried in
    // each absolute PATH entry in order, with a default PATH when the variable is unset. An empty
    // string means nothing was found.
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

            // A relative PATH entry gives an empty File, which fails the executable test.
            const auto candidate = juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile (program) : juce::File();

            if (isExecutableFile (candidate))
                return candidate.getFullPathName().toStdString();
        }

        return {};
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

        // If open returned 0, 1 or 2, that descriptor is now a standard stream and must stay open.
        if (devNull > STDERR_FILENO)
            ::close (devNull);
    }

    void closeInheritedDescriptors()
    {
       #if defined (__linux__) && defined (SYS_close_range)
        // close_range closes every descriptor from 3 upward; if it fails, the loop below closes
        // them one by one.
        if (::syscall (SYS_close_range, 3u, ~0u, 0u) == 0)
            return;
       #endif

        const auto limit = ::sysconf (_SC_OPEN_MAX);

        // When sysconf gives no limit, the loop stops at 1024.
        for (long fd = 3; fd < (limit > 0 ? limit : 1024); ++fd)
            ::close (static_cast<int> (fd));
    }
}

XdgOpener::XdgOpener (juce::String programToRun)
    : program (std::move (programToRun))
{
}

bool XdgOpener::open (const juce::File& document)
{
    const auto executable = executableOnPath (program);

    if (executable.empty())
        return false;

    // The argument strings and argv are built before the fork, so the children only make system
    // calls.
    std::string argument = document.getFullPathName().toStdString();
    std::string name = program.toStdString();
    // argv[0] is the program name as given, not the resolved path.
    std::vector<char*> argv { name.data(), argument.data(), nullptr };

    // The child starts the opener as its own child and ends at once; the
    // opener is then adopted by init, which reaps it.
    const pid_t child = ::fork();

    if (child < 0)
        return false;

    if (child == 0)
    {
        const pid_t opener = ::fork();

        if (opener == 0)
        {
            ::setsid();
            detachStandardStreams();
            closeInheritedDescriptors();
            ::execve (executable.c_str(), argv.data(), environ);
            ::_exit (127);
        }

        ::_exit (opener < 0 ? 1 : 0);
    }

    int status = 0;

    // waitpid is retried when a signal interrupts it; any other error gives false.
    while (::waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return false;

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
