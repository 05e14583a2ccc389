/*
 * Runs a program to its end and keeps what it wrote. `of` puts the path in front of the arguments,
 * builds the environment from the changes, and sends the child's standard output and standard
 * error into two temporary files. `waitFor` then polls the child against the ceiling, and
 * `contentOf` reads each file back only after the child has stopped.
 */
#pragma once

// Runs a program to its end with the given arguments and environment
// changes, and keeps what it wrote: a command-line answer or an error line.
// Header-only and Linux-only; the child dies with the test.
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/ProcessArguments.h"

struct ProgramRun
{
    int status = -1;             // the exit status, 128 + the signal, or -1: still running at the ceiling
    std::string output, errors;  // standard output and standard error

    using Changes = ProcessArguments::Changes;

    // The status stays -1 with empty text when a temporary file or the fork fails, so those cases
    // look like a run stopped at the ceiling.
    static ProgramRun of (const std::string& path, std::vector<std::string> arguments, const Changes& changes,
                          std::chrono::milliseconds ceiling)
    {
        using ProcessArguments::pointersTo;
        auto environment = ProcessArguments::environmentWith (changes);
        // execve takes the path as given, with no search of PATH, and the program also sees it as
        // its own argv[0].
        arguments.insert (arguments.begin(), path);
        auto argv = pointersTo (arguments);
        auto envp = pointersTo (environment);

        FILE* out = std::tmpfile();
        FILE* err = std::tmpfile();
        ProgramRun run;

        if (out == nullptr || err == nullptr)
            return run;

        const auto parent = ::getpid();
        const pid_t pid = ::fork();

        if (pid == 0)
        {
            // The getppid check catches a parent that ended before prctl took effect. Exit code
            // 126 marks that case, and 127 marks a failed execve.
            if (::prctl (PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
                ::_exit (126);

            // Standard input comes from /dev/null, so a program that reads input meets end of file
            // at once instead of waiting.
            const int devNull = ::open ("/dev/null", O_RDONLY);
            ::dup2 (devNull, STDIN_FILENO);
            ::dup2 (::fileno (out), STDOUT_FILENO);
            ::dup2 (::fileno (err), STDERR_FILENO);
            ::execve (argv[0], argv.data(), envp.data());
            ::_exit (127);
        }

        if (pid > 0)
        {
            // The files are read after waitFor returns, when the child can no longer write to
            // them.
            run.status = waitFor (pid, ceiling);
            run.output = contentOf (out);
            run.errors = contentOf (err);
        }

        std::fclose (out);
        std::fclose (err);
        return run;
    }

private:
    static int waitFor (pid_t pid, std::chrono::milliseconds ceiling)
    {
        const auto deadline = std::chrono::steady_clock::now() + ceiling;

        for (;;)
        {
            int status = 0;

            // For example, exit(3) gives 3, and death by SIGSEGV (11) gives 139.
            if (::waitpid (pid, &status, WNOHANG) == pid)
                return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);

            if (std::chrono::steady_clock::now() >= deadline)
            {
                ::kill (pid, SIGKILL);
                // The blocking wait reaps the killed child so it leaves no zombie, and it is
                // repeated only when a signal interrupts it. The kill is reported as -1, not 137.
                while (::waitpid (pid, nullptr, 0) < 0 && errno == EINTR) {}
                return -1;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    static std::string contentOf (FILE* file)
    {
        std::string text;
        // The child wrote through the same open file, so its position sits at the end; rewinding
        // makes the read start at the first byte.
        std::rewind (file);

        for (int c = std::fgetc (file); c != EOF; c = std::fgetc (file))
            text.push_back (static_cast<char> (c));

        return text;
    }
};
