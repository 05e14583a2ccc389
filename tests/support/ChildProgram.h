#pragma once

// A program started by a test or benchmark that can never outlive it: the
// child dies with its parent, its output goes to /dev/null (so no orphan
// holds the test runner's pipes) or its standard error to a file the owner
// names, and every way out of the owner kills and reaps it. Header-only and
// Linux-only.
#include <chrono>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/ProcessArguments.h"

class ChildProgram
{
public:
    explicit ChildProgram (const std::string& path, const std::string& standardErrorFile = {})
        : ChildProgram (path, {}, {}, standardErrorFile)
    {
    }

    // With arguments after the path, and its environment changed for it alone.
    ChildProgram (const std::string& path, std::vector<std::string> arguments, const ProcessArguments::Changes& changes,
                  const std::string& standardErrorFile = {})
    {
        const auto parent = ::getpid();
        const char* errorFile = standardErrorFile.empty() ? nullptr : standardErrorFile.c_str();
        arguments.insert (arguments.begin(), path);
        auto environment = ProcessArguments::environmentWith (changes);
        const auto argv = ProcessArguments::pointersTo (arguments);
        const auto envp = ProcessArguments::pointersTo (environment);

        pid = ::fork();

        if (pid == 0)
        {
            // Only system calls from here on: other threads may hold any lock.
            if (::prctl (PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
                ::_exit (126);

            const int devNull = ::open ("/dev/null", O_RDWR);

            if (devNull < 0)
                ::_exit (126);

            const int errors = errorFile != nullptr ? ::open (errorFile, O_WRONLY | O_CREAT | O_TRUNC, 0600) : devNull;

            if (errors < 0)
                ::_exit (126);

            ::dup2 (devNull, STDIN_FILENO);
            ::dup2 (devNull, STDOUT_FILENO);
            ::dup2 (errors, STDERR_FILENO);

            if (errors > STDERR_FILENO && errors != devNull)
                ::close (errors);

            if (devNull > STDERR_FILENO)
                ::close (devNull);

            ::execve (argv[0], argv.data(), envp.data());
            ::_exit (127);
        }
    }

    ~ChildProgram()   { kill(); }

    ChildProgram (const ChildProgram&) = delete;
    ChildProgram& operator= (const ChildProgram&) = delete;

    bool started() const noexcept   { return pid > 0; }

    // The child's process id while it runs: for its signals and its /proc entry.
    pid_t processId() const noexcept    { return running() ? pid : -1; }

    // Sends it the signal while it runs.
    void signal (int number)
    {
        if (running())
            ::kill (pid, number);
    }

    // The exit status, or 128 + the signal, once the child has ended within
    // the time-out; -1 while it still runs.
    int waitForExit (std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;

        while (running())
        {
            int status = 0;

            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                reaped = true;
                return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            }

            if (std::chrono::steady_clock::now() >= deadline)
                return -1;

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        return -1;
    }

    void kill()
    {
        if (! running())
            return;

        ::kill (pid, SIGKILL);

        while (::waitpid (pid, nullptr, 0) < 0 && errno == EINTR) {}

        reaped = true;
    }

private:
    bool running() const noexcept   { return pid > 0 && ! reaped; }

    pid_t pid = -1;
    bool reaped = false;
};
