#pragma once

// An X server of the test's own, with a screen of the size the test names
// and what a desktop says of its scale: an XSETTINGS manager's settings, the
// X resources, a window manager. The test's programs run on it (name()).
// Everything it starts ends with it. Header-only and Linux-only; link X11.
#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class OwnScreen
{
public:
    // Long enough for a server to start on a busy machine.
    static constexpr std::chrono::seconds startCeiling { 60 };

    OwnScreen (int width, int height)
    {
        if (startServer (std::to_string (width) + "x" + std::to_string (height) + "x24"))
            connection.reset (XOpenDisplay (displayName.c_str()));

        // The atoms the framework asks for before a window manager made them.
        if (connection != nullptr)
            for (const auto* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                      "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                XInternAtom (connection.get(), atom, False);
    }

    ~OwnScreen()
    {
        windowManager.reset();
        settingsManager.reset();
        connection.reset();

        if (server > 0)
        {
            ::kill (server, SIGTERM);
            while (::waitpid (server, nullptr, 0) < 0 && errno == EINTR) {}
        }
    }

    OwnScreen (const OwnScreen&) = delete;
    OwnScreen& operator= (const OwnScreen&) = delete;

    bool started() const noexcept              { return connection != nullptr; }
    const std::string& name() const noexcept   { return displayName; }
    Display* display() const noexcept          { return connection.get(); }

    // The screen's X resources, as xrdb leaves them on the root window.
    void setResources (const std::string& text)
    {
        const auto resources = XInternAtom (display(), "RESOURCE_MANAGER", False);
        XChangeProperty (display(), DefaultRootWindow (display()), resources, XA_STRING, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (text.data()), static_cast<int> (text.size()));
        XSync (display(), False);
    }

    // An XSETTINGS manager with these settings (in xsettingsd's form, written
    // to `configFile`), once it holds the screen's settings selection.
    bool startSettingsManager (const std::string& settings, const std::string& configFile)
    {
        std::ofstream (configFile) << settings;
        settingsManager = std::make_unique<ChildProgram> ("/usr/bin/xsettingsd", std::vector<std::string> { "-c", configFile },
                                                          ProcessArguments::Changes { { "DISPLAY", displayName } });
        const auto selection = XInternAtom (display(), "_XSETTINGS_S0", False);
        return pollUntil ([&] { return XGetSelectionOwner (display(), selection) != None; }, startCeiling);
    }

    // A window manager that frames, places and focuses the windows.
    bool startWindowManager()
    {
        windowManager = std::make_unique<WindowManager> (display(), displayName);
        return windowManager->isRunning();
    }

    // The variables a program started on this screen runs with.
    ProcessArguments::Changes environment() const   { return { { "DISPLAY", displayName } }; }

private:
    // Xvfb picks a free display number itself and writes it to a pipe once
    // it answers.
    bool startServer (const std::string& screen)
    {
        int ends[2];

        if (::pipe2 (ends, O_CLOEXEC) != 0)
            return false;

        std::vector<std::string> arguments { "/usr/bin/Xvfb", "-displayfd", std::to_string (ends[1]), "-screen", "0", screen,
                                             "-nolisten", "tcp", "-noreset" };
        const auto argv = ProcessArguments::pointersTo (arguments);
        const auto parent = ::getpid();
        server = ::fork();

        if (server == 0)
        {
            // Only system calls from here on.
            if (::prctl (PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent
                || ::fcntl (ends[1], F_SETFD, 0) != 0)
                ::_exit (126);

            const int devNull = ::open ("/dev/null", O_RDWR);
            ::dup2 (devNull, STDIN_FILENO);
            ::dup2 (devNull, STDOUT_FILENO);
            ::dup2 (devNull, STDERR_FILENO);
            ::execv (argv[0], argv.data());
            ::_exit (127);
        }

        ::close (ends[1]);
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + startCeiling;

        while (server > 0 && std::chrono::steady_clock::now() < deadline)
        {
            pollfd ready { ends[0], POLLIN, 0 };

            if (::poll (&ready, 1, 100) <= 0)
                continue;

            char c = 0;

            if (::read (ends[0], &c, 1) != 1 || c == '\n')
                break;

            number.push_back (c);
        }

        ::close (ends[0]);
        displayName = ":" + number;
        return ! number.empty();
    }

    pid_t server = -1;
    std::string displayName;
    X11Windows::Connection connection;
    std::unique_ptr<ChildProgram> settingsManager;
    std::unique_ptr<WindowManager> windowManager;
};
