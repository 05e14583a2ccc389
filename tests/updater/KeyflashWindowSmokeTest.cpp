// Starts the real Keyflash on the X display and checks its window from the
// outside, as a window manager sees it.
#include <gtest/gtest.h>

#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/X11Windows.h"

#include <chrono>
#include <memory>

// Fixed at 560 x 250: its size hints' minimum and maximum are that size, so a
// window manager offers neither a maximise button nor a resize border.
TEST (KeyflashWindow, TellsTheWindowManagerItIsNotResizable)
{
    const auto display = X11Windows::connect();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";

    auto* d = display.get();
    XSetErrorHandler (X11Windows::ignoreErrors);

    ChildProgram keyflash (KEYFLASH_PATH);
    ASSERT_TRUE (keyflash.started());

    const Window window = X11Windows::waitForViewable (d, "Varnholt QZ61 Firmware Update V2.0.0", X11Windows::programStartCeiling);
    ASSERT_NE (window, 0u) << "Keyflash's window did not appear; exit status "
                           << keyflash.waitForExit (std::chrono::milliseconds (0)) << " (-1: still running)";

    XWindowAttributes attributes {};
    ASSERT_TRUE (XGetWindowAttributes (d, window, &attributes));
    EXPECT_EQ (attributes.width, 560);
    EXPECT_EQ (attributes.height, 250);

    // The framework writes hints without limits as the window is placed and
    // first painted; the limits hold once those are past.
    XSizeHints hints {};
    const auto fixedSize = [&]
    {
        long supplied = 0;
        return XGetWMNormalHints (d, window, &hints, &supplied) != 0
            && (hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0;
    };

    ASSERT_TRUE (pollUntil (fixedSize, std::chrono::seconds (30)));
    EXPECT_EQ (hints.min_width, 560);
    EXPECT_EQ (hints.max_width, 560);
    EXPECT_EQ (hints.min_height, 250);
    EXPECT_EQ (hints.max_height, 250);
}
