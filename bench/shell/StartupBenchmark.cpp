// Time from starting the editor's process to the first frame it painted on
// the X display, measured from the outside.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
    using Clock = std::chrono::steady_clock;

    std::string windowName (Display* d, Window w)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::string name;
        if (XGetWindowProperty (d, w, XA_WM_NAME, 0, 256, False, AnyPropertyType, &type, &format, &items, &remaining, &data) == Success
            && data != nullptr)
        {
            if (format == 8)
                name.assign (reinterpret_cast<const char*> (data), items);
            XFree (data);
        }
        return name;
    }

    Window editorWindow (Display* d)
    {
        Window root = 0, parent = 0, *children = nullptr, found = 0;
        unsigned count = 0;
        if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count))
        {
            for (unsigned i = 0; i < count && found == 0; ++i)
            {
                XWindowAttributes a {};
                if (XGetWindowAttributes (d, children[i], &a) && a.map_state == IsViewable
                    && windowName (d, children[i]) == "Varnholt QZ61 Editor")
                    found = children[i];
            }
            if (children != nullptr)
                XFree (children);
        }
        return found;
    }

    // Painted once the window's centre shows neither the unpainted black nor
    // the window's white background.
    bool painted (Display* d, Window w)
    {
        XImage* image = XGetImage (d, w, 640, 340, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        const auto pixel = XGetPixel (image, 0, 0) & 0xffffff;
        XDestroyImage (image);
        return pixel != 0 && pixel != 0xffffff;
    }

    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }
}

static void BM_EditorStartToFirstPaint (benchmark::State& state)
{
    Display* d = XOpenDisplay (nullptr);
    if (d == nullptr)
    {
        state.SkipWithError ("no X display");
        return;
    }
    XSetErrorHandler (ignoreXErrors);

    char dataHome[] = "/tmp/qz61-bench-XXXXXX";
    if (::mkdtemp (dataHome) == nullptr)
    {
        state.SkipWithError ("no scratch folder");
        return;
    }
    ::setenv ("XDG_DATA_HOME", dataHome, 1);

    for (auto _ : state)
    {
        const auto start = Clock::now();
        pid_t pid = 0;
        char* argv[] = { const_cast<char*> (QZ61_EDITOR_PATH), nullptr };
        if (::posix_spawn (&pid, QZ61_EDITOR_PATH, nullptr, nullptr, argv, environ) != 0)
        {
            state.SkipWithError ("cannot start the editor");
            break;
        }

        bool done = false;
        while (! done && Clock::now() - start < std::chrono::seconds (20))
        {
            const auto w = editorWindow (d);
            done = w != 0 && painted (d, w);
            if (! done)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);

        if (! done)
        {
            state.SkipWithError ("the editor painted nothing within 20 s");
            break;
        }
    }

    XCloseDisplay (d);
    std::filesystem::remove_all (dataHome);
}
BENCHMARK (BM_EditorStartToFirstPaint)->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
