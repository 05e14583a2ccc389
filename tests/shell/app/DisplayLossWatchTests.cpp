// The end of the X server met half-way through a write: the write fails and
// the program goes on to hear of the loss, instead of ending by SIGPIPE.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/app/DisplayLossWatch.h"

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    class DisplayLossWatchTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
                GTEST_SKIP() << "no X display";

            // As a program starts: SIGPIPE ends the process.
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            ::sigaction (SIGPIPE, &byDefault, &before);
        }

        void TearDown() override   { ::sigaction (SIGPIPE, &before, nullptr); }

        static void (*pipeAction())(int)
        {
            struct sigaction now {};
            ::sigaction (SIGPIPE, nullptr, &now);
            return now.sa_handler;
        }

    private:
        struct sigaction before {};
    };
}

TEST_F (DisplayLossWatchTest, AWriteToAPeerThatIsGoneFailsInsteadOfEndingTheProcess)
{
    const DisplayLossWatch watch ([] {});
    ASSERT_TRUE (watch.isWatching());

    // The X connection is a socket like this one; its server has gone.
    int ends[2];
    ASSERT_EQ (::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    ::close (ends[1]);

    errno = 0;
    EXPECT_EQ (::write (ends[0], "x", 1), -1);
    EXPECT_EQ (errno, EPIPE);
    ::close (ends[0]);
}

// Caught, not ignored: an ignored signal would stay ignored in every program
// the editor starts, a handler does not cross exec.
TEST_F (DisplayLossWatchTest, AProgramStartedMeanwhileGetsSigpipeAsUsualAndTheActionGoesBackAfter)
{
    {
        const DisplayLossWatch watch ([] {});
        ASSERT_TRUE (watch.isWatching());

        juce::ChildProcess child;
        ASSERT_TRUE (child.start (juce::StringArray { "/bin/grep", "^SigIgn:", "/proc/self/status" }));
        const auto ignored = child.readAllProcessOutput().fromFirstOccurrenceOf (":", false, false).trim();
        ASSERT_TRUE (ignored.isNotEmpty());
        EXPECT_EQ (ignored.getHexValue64() & (1LL << (SIGPIPE - 1)), 0) << "SigIgn: " << ignored;
    }

    EXPECT_EQ (pipeAction(), SIG_DFL);
}
