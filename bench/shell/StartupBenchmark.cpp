// Time from starting the editor's process to the first frame it painted on
// the X display, measured from the outside; in each round a bare window of
// the framework (one empty component, built like the editor) is started the
// same way, and the editor's time is also given as a ratio to it.
#include <benchmark/benchmark.h>

#include "support/ChildProgram.h"
#include "support/X11Windows.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;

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

    // Seconds from starting the program to its first painted frame; negative when it painted nothing.
    double startToFirstPaint (Display* d, const char* path, const char* windowName)
    {
        const auto start = Clock::now();
        ChildProgram program (path);

        if (! program.started())
            return -1.0;

        while (Clock::now() - start < std::chrono::seconds (20))
        {
            const auto w = X11Windows::findViewable (d, windowName);

            if (w != 0 && painted (d, w))
                return std::chrono::duration<double> (Clock::now() - start).count();

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return -1.0;
    }
}

static void BM_EditorStartToFirstPaint (benchmark::State& state)
{
    Display* d = XOpenDisplay (nullptr);
    if (d == nullptr)
    {
        state.SkipWithError ("no X display");
        return;
    }
    XSetErrorHandler (X11Windows::ignoreErrors);

    char dataHome[] = "/tmp/qz61-bench-XXXXXX";
    if (::mkdtemp (dataHome) == nullptr)
    {
        XCloseDisplay (d);
        state.SkipWithError ("no scratch folder");
        return;
    }
    ::setenv ("XDG_DATA_HOME", dataHome, 1);

    double editorSeconds = 0.0, bareSeconds = 0.0;
    int rounds = 0;

    for (auto _ : state)
    {
        const auto bare = startToFirstPaint (d, QZ61_BARE_WINDOW_PATH, "QZ61 bare window");
        const auto editor = startToFirstPaint (d, QZ61_EDITOR_PATH, "Varnholt QZ61 Editor");

        if (bare < 0.0 || editor < 0.0)
        {
            state.SkipWithError (bare < 0.0 ? "the bare window painted nothing within 20 s"
                                            : "the editor painted nothing within 20 s");
            break;
        }

        state.SetIterationTime (editor);
        editorSeconds += editor;
        bareSeconds += bare;
        ++rounds;
    }

    if (rounds > 0)
    {
        state.counters["bare_window_ms"] = bareSeconds / rounds * 1e3;
        state.counters["ratio"] = editorSeconds / bareSeconds;
    }

    XCloseDisplay (d);
    std::filesystem::remove_all (dataHome);
}
BENCHMARK (BM_EditorStartToFirstPaint)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
