// Time from starting the editor's process until its whole window shows its
// first complete frame, measured from the outside as a user sees it: under a
// window manager (one is started where the display has none), the window's
// every pixel compared with the picture it settles on. In each round a bare
// window of the framework of the same size (one empty component, built like
// the editor) is started the same way, the two in turns first, and the
// editor's time is also given as a ratio to it. Two starts: the first one on
// an empty data folder, and a later one on a folder as the editor leaves it
// (the manual exported, a working copy).
#include <benchmark/benchmark.h>

#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"
#include "support/ChildProgram.h"
#include "support/WindowManager.h"
#include "support/X11Windows.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;

    struct Picture
    {
        uint64_t hash = 0;
        bool centrePainted = false;     // neither the unpainted black nor the window's white

        bool operator!= (const Picture& other) const noexcept   { return hash != other.hash; }
    };

    // The pixel at the window's centre; nothing while the window is not viewable.
    std::optional<unsigned long> centreOf (Display* d, Window w, const XWindowAttributes& attributes)
    {
        XImage* image = XGetImage (d, w, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes, ZPixmap);

        if (image == nullptr)
            return std::nullopt;

        const auto pixel = XGetPixel (image, 0, 0) & 0xffffff;
        XDestroyImage (image);
        return pixel;
    }

    // One look at the window: the whole of it once its centre is painted,
    // else only the centre, which costs the window system next to nothing
    // while the program starts; nothing while the window is not viewable.
    std::optional<Picture> pictureOf (Display* d, Window w)
    {
        XWindowAttributes attributes;

        if (XGetWindowAttributes (d, w, &attributes) == 0 || attributes.map_state != IsViewable)
            return std::nullopt;

        const auto centre = centreOf (d, w, attributes);

        if (! centre)
            return std::nullopt;

        Picture picture;
        picture.centrePainted = *centre != 0 && *centre != 0xffffff;
        picture.hash = *centre;

        if (! picture.centrePainted)
            return picture;

        XImage* image = XGetImage (d, w, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap);

        if (image == nullptr)
            return std::nullopt;

        // FNV-1a over the rows' pixels, a word at a time.
        picture.hash = 1469598103934665603ull;
        const auto rowWords = (size_t) image->width * (size_t) image->bits_per_pixel / 64;

        for (int y = 0; y < image->height; ++y)
        {
            const auto* row = image->data + (size_t) image->bytes_per_line * (size_t) y;

            for (size_t i = 0; i < rowWords; ++i)
            {
                uint64_t word;
                std::memcpy (&word, row + i * sizeof (word), sizeof (word));
                picture.hash = (picture.hash ^ word) * 1099511628211ull;
            }
        }

        XDestroyImage (image);
        return picture;
    }

    // Seconds from starting the program until its window first showed the
    // picture it then kept for a while (its first complete frame); negative
    // when it showed none within 20 s.
    double startToWholeFrame (Display* d, const char* path, const char* windowName, const std::string& dataHome)
    {
        constexpr auto settled = std::chrono::milliseconds (400);
        const auto start = Clock::now();
        ChildProgram program (path, {}, { { "XDG_DATA_HOME", dataHome } });

        if (! program.started())
            return -1.0;

        // The picture shown last and when a look first saw it.
        std::optional<Picture> shown;
        Clock::time_point shownSince {};
        Window w = 0;

        while (Clock::now() - start < std::chrono::seconds (20))
        {
            const auto lookedAt = Clock::now();

            if (w == 0)
                w = X11Windows::findViewable (d, windowName, program.processId());

            if (const auto picture = w != 0 ? pictureOf (d, w) : std::nullopt)
            {
                if (! shown || *shown != *picture)
                {
                    shown = picture;
                    shownSince = lookedAt;
                }
                else if (shown->centrePainted && lookedAt - shownSince >= settled)
                {
                    return std::chrono::duration<double> (shownSince - start).count();
                }
            }

            // Until the first frame shows, a look every half millisecond; then
            // fewer, while the picture settles.
            std::this_thread::sleep_for (shown && shown->centrePainted ? std::chrono::microseconds (2000)
                                                                     : std::chrono::microseconds (500));
        }

        return -1.0;
    }

    struct Scratch
    {
        Scratch()
        {
            char name[] = "/tmp/qz61-bench-XXXXXX";

            if (::mkdtemp (name) != nullptr)
                path = name;
        }

        ~Scratch()
        {
            if (! path.empty())
                std::filesystem::remove_all (path);
        }

        std::string path;
    };

    // A data folder as the editor leaves it: its manual exported (by a start
    // of its own) and a working copy of the built-in settings.
    bool prepareUsedFolder (Display* d, const std::string& dataHome)
    {
        if (startToWholeFrame (d, QZ61_EDITOR_PATH, "Varnholt QZ61 Editor", dataHome) < 0.0)
            return false;

        SettingsImage image;
        return loadBuiltInImage (image, BinaryData::Global_Multi_bin, (size_t) BinaryData::Global_Multi_binSize)
            && saveSettingsFile (image, juce::String (dataHome) + "/qz61/Temp_Config").wasOk();
    }

    void measureStart (benchmark::State& state, bool usedFolder)
    {
        auto display = X11Windows::connect();
        Display* d = display.get();

        if (d == nullptr)
        {
            state.SkipWithError ("no X display");
            return;
        }

        XSetErrorHandler (X11Windows::ignoreErrors);

        // A user's desktop frames the window: its map goes through the manager.
        WindowManager manager (d);

        if (! manager.isRunning())
        {
            state.SkipWithError ("no window manager (openbox) on the display");
            return;
        }

        Scratch editorFolder, bareFolder;

        if (usedFolder && ! prepareUsedFolder (d, editorFolder.path))
        {
            state.SkipWithError ("the data folder could not be readied");
            return;
        }

        double editorSeconds = 0.0, bareSeconds = 0.0;
        int rounds = 0;

        for (auto _ : state)
        {
            // The first start of each round sees the other's pages in no cache.
            const bool editorFirst = rounds % 2 == 1;
            Scratch emptyFolder;
            const auto& editorHome = usedFolder ? editorFolder.path : emptyFolder.path;

            double bare = -1.0, editor = -1.0;

            if (editorFirst)
                editor = startToWholeFrame (d, QZ61_EDITOR_PATH, "Varnholt QZ61 Editor", editorHome);

            bare = startToWholeFrame (d, QZ61_BARE_WINDOW_PATH, "QZ61 bare window", bareFolder.path);

            if (! editorFirst)
                editor = startToWholeFrame (d, QZ61_EDITOR_PATH, "Varnholt QZ61 Editor", editorHome);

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
    }
}

// On an empty data folder: the manual is exported, the built-in settings shown.
static void BM_EditorFirstStartToWholeFrame (benchmark::State& state)   { measureStart (state, false); }
// On the folder of an earlier start: the working copy read, the manual kept.
static void BM_EditorLaterStartToWholeFrame (benchmark::State& state)   { measureStart (state, true); }

BENCHMARK (BM_EditorFirstStartToWholeFrame)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorLaterStartToWholeFrame)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
