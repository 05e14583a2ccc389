// The program started from a terminal without a display: "--help" and
// "--version" are answered there, and a start that needs the window ends
// with one line that says why.
#include <gtest/gtest.h>

#include "shell/app/CommandLine.h"
#include "shell/app/QZ61AApplication.h"

#include <array>
#include <optional>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
    // status stays -1 only when run returns early because a pipe could not be made.
    struct Finished
    {
        int status = -1;
        std::string out, err;
    };

    // Runs the program with the arguments and DISPLAY set to the value given
    // (unset when null), and collects what it printed, for at most a minute.
    Finished run (const std::vector<std::string>& arguments, const char* display)
    {
        // Copies the whole environment except DISPLAY, which is then added back only when a value
        // is given; an empty string still sets DISPLAY, to nothing.
        std::vector<std::string> environment;
        for (auto** variable = environ; *variable != nullptr; ++variable)
            if (std::strncmp (*variable, "DISPLAY=", 8) != 0)
                environment.emplace_back (*variable);
        if (display != nullptr)
            environment.push_back (std::string ("DISPLAY=") + display);

        std::vector<std::string> command { QZ61_EDITOR_PATH };
        command.insert (command.end(), arguments.begin(), arguments.end());

        // These pointers point into the strings of command and environment, which must stay alive
        // and unchanged until execve.
        std::vector<char*> argv, envp;
        for (auto& a : command)     argv.push_back (a.data());
        for (auto& e : environment) envp.push_back (e.data());
        argv.push_back (nullptr);
        envp.push_back (nullptr);

        int outPipe[2], errPipe[2];
        // O_CLOEXEC closes the original pipe ends in the child at exec, leaving it only the
        // duplicated stdout and stderr, so the parent sees end of file once the program and
        // anything it started have exited.
        if (::pipe2 (outPipe, O_CLOEXEC) != 0 || ::pipe2 (errPipe, O_CLOEXEC) != 0)
            return {};

        const auto parent = ::getpid();
        const pid_t pid = ::fork();

        if (pid == 0)
        {
            // The child is killed if the test process dies; the getppid check covers a parent that
            // died before prctl took effect, and exits with 126.
            if (::prctl (PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
                ::_exit (126);

            ::dup2 (outPipe[1], STDOUT_FILENO);
            ::dup2 (errPipe[1], STDERR_FILENO);
            ::execve (argv[0], argv.data(), envp.data());
            ::_exit (127);
        }

        ::close (outPipe[1]);
        ::close (errPipe[1]);

        Finished finished;
        // Both pipes are read together, so neither can fill up and block the program while the
        // other is being waited on.
        std::array<pollfd, 2> ends { { { outPipe[0], POLLIN, 0 }, { errPipe[0], POLLIN, 0 } } };
        std::string* into[] = { &finished.out, &finished.err };
        int open = 2;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (1);

        while (open > 0 && std::chrono::steady_clock::now() < deadline)
        {
            // The 100 ms poll timeout lets the loop check the one-minute deadline even when
            // nothing is written.
            if (::poll (ends.data(), ends.size(), 100) <= 0)
                continue;

            for (size_t i = 0; i < ends.size(); ++i)
            {
                // A closed pipe gets fd -1, which poll skips, so it is never read again.
                if (ends[i].fd < 0 || ends[i].revents == 0)
                    continue;

                char buffer[4096];
                const auto got = ::read (ends[i].fd, buffer, sizeof (buffer));

                if (got > 0)
                {
                    into[i]->append (buffer, static_cast<size_t> (got));
                }
                else if (got == 0 || errno != EINTR)
                {
                    ::close (ends[i].fd);
                    ends[i].fd = -1;
                    --open;
                }
            }
        }

        if (open > 0)
            ::kill (pid, SIGKILL);

        for (auto& end : ends)
            if (end.fd >= 0)
                ::close (end.fd);

        int status = 0;
        while (::waitpid (pid, &status, 0) < 0 && errno == EINTR) {}
        // A program ended by a signal is reported as 128 plus the signal number, as shells do:
        // SIGKILL (9) gives 137.
        finished.status = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        return finished;
    }

    // Exactly what --version must print: the name, one space, the version and a newline.
    const std::string versionLine = std::string (QZ61AApplication::applicationName) + " "
                                  + QZ61AApplication::applicationVersion + "\n";

    // A display number no server listens on.
    const char* const noServer = ":4093";
}

TEST (EditorCommandLine, HelpAndVersionAnsweredWithoutADisplay)
{
    struct Case { std::vector<std::string> arguments; const char* display; };
    // The unreachable display shows that --version is answered before any connection is tried; the
    // extra argument shows that --help still answers.
    const Case cases[] = {
        { { "--help" },          nullptr },
        { { "--version" },       nullptr },
        { { "--version" },       noServer },
        { { "--help", "extra" }, nullptr },
    };

    for (const auto& c : cases)
    {
        const auto finished = run (c.arguments, c.display);
        SCOPED_TRACE (c.arguments.front() + (c.display != nullptr ? " with DISPLAY " + std::string (c.display) : ""));

        EXPECT_EQ (finished.status, 0) << finished.err;
        EXPECT_EQ (finished.err, "");

        if (c.arguments.front() == "--version")
        {
            EXPECT_EQ (finished.out, versionLine);
        }
        else
        {
            // rfind with position 0 is a starts-with test: the usage line must come first.
            EXPECT_EQ (finished.out.rfind ("Usage: qz61-editor [--help] [--version] [FILE]\n", 0), 0u) << finished.out;
            EXPECT_NE (finished.out.find ("--version  show the version and exit"), std::string::npos) << finished.out;
        }
    }
}

TEST (EditorCommandLine, WithoutADisplayOneLineAndStatusOne)
{
    struct Case { const char* display; std::string says; };
    // An empty DISPLAY gives the same message as an unset one, while a set value that cannot be
    // reached is quoted back.
    const Case cases[] = {
        { nullptr,  "qz61-editor: no X display could be opened (DISPLAY is not set)\n" },
        { "",       "qz61-editor: no X display could be opened (DISPLAY is not set)\n" },
        { noServer, std::string ("qz61-editor: no X display could be opened (DISPLAY is \"") + noServer + "\")\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.display != nullptr ? std::string ("DISPLAY ") + c.display : std::string ("DISPLAY unset"));
        const auto finished = run ({}, c.display);

        EXPECT_EQ (finished.status, 1);
        EXPECT_EQ (finished.err, c.says);
        EXPECT_EQ (finished.out, "");
    }
}

TEST (EditorCommandLine, OtherArgumentsLeaveItToTheWindow)
{
    // With no arguments or a single file there is no answer, and the start is left to the window;
    // "A" and "1" stand for the name and version, so the answer reads "A 1\n".
    EXPECT_FALSE (answerCommandLine ({}, "A", "1").has_value());
    EXPECT_FALSE (answerCommandLine ({ "settings.qz6" }, "A", "1").has_value());
    ASSERT_TRUE (answerCommandLine ({ "x", "--version" }, "A", "1").has_value());
    EXPECT_EQ (answerCommandLine ({ "x", "--version" }, "A", "1")->text, "A 1\n");
}

TEST (EditorCommandLine, NamesTheSettingsFileForTheWindow)
{
    // "--" ends the options, so a following name that begins with dashes, even "--help", is taken
    // as the file.
    struct Case { std::vector<std::string> arguments; std::optional<std::string> file; };
    const Case cases[] = {
        { {}, std::nullopt },
        { { "settings.qz6" }, "settings.qz6" },
        { { "/home/me/My Settings.qz6" }, "/home/me/My Settings.qz6" },
        { { "--", "-odd-name.qz6" }, "-odd-name.qz6" },
        { { "--", "--help" }, "--help" },
        { { "a.qz6", "b.qz6" }, std::nullopt },
        { { "--bogus", "a.qz6" }, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::PrintToString (c.arguments));
        EXPECT_EQ (settingsFileNamed (c.arguments), c.file);
        // An answer is expected exactly when there are two or more arguments and no single file:
        // {"--", "--help"} names a file and gets none, {"--bogus", "a.qz6"} names none and gets
        // one.
        EXPECT_EQ (answerCommandLine (c.arguments, "A", "1").has_value(), c.arguments.size() > 1 && c.file == std::nullopt);
    }
}

// As Keyflash does: one line that says what, one where to look, status 2,
// nothing on standard output, and no window.
TEST (EditorCommandLine, RefusesWhatItDoesNotKnowWithStatusTwo)
{
    struct Case { std::vector<std::string> arguments; std::string says; };
    const Case cases[] = {
        { { "--bogus" }, "qz61-editor: unknown option '--bogus'\n" },
        { { "-h" }, "qz61-editor: unknown option '-h'\n" },
        { { "a.qz6", "--frobnicate" }, "qz61-editor: unknown option '--frobnicate'\n" },
        { { "a.qz6", "b.qz6" }, "qz61-editor: one settings file at a time, not 2\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.front());
        const auto finished = run (c.arguments, nullptr);

        // Each refusal is the case's own line, then the fixed hint line, with status 2.
        EXPECT_EQ (finished.status, 2);
        EXPECT_EQ (finished.err, c.says + "Try 'qz61-editor --help' for more information.\n");
        EXPECT_EQ (finished.out, "");
    }
}

TEST (EditorCommandLine, HelpListsWhatIsAccepted)
{
    const auto finished = run ({ "--help" }, nullptr);

    // "--  " carries two spaces so that it matches the help's own entry for "--" and not the start
    // of "--help" or "--version".
    for (const auto* accepted : { "--help", "--version", "--  ", "FILE" })
        EXPECT_NE (finished.out.find (accepted), std::string::npos) << accepted << " in:\n" << finished.out;
}
