// Time from starting the editor's process to the first frame it painted on
// the X display, measured from the outside.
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

    for (auto _ : state)
    {
        const auto start = Clock::now();
        ChildProgram editor (QZ61_EDITOR_PATH);
        if (! editor.started())
        {
            state.SkipWithError ("cannot start the editor");
            break;
        }

        bool done = false;
        while (! done && Clock::now() - start < std::chrono::seconds (20))
        {
            const auto w = X11Windows::findViewable (d, "Varnholt QZ61 Editor");
            done = w != 0 && painted (d, w);
            if (! done)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
        editor.kill();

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
