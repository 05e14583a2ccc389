#include <gtest/gtest.h>

#include "store/DataFolderLock.h"
#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/ScratchFolder.h"

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using Holder = DataFolderLock::Holder;

TEST (DataFolderLock, OneHolderAtATimeUntilItLetsGo)
{
    ScratchFolder folder ("qz61-lock");

    auto first = DataFolderLock::take (folder.folder());
    EXPECT_EQ (first.holder(), Holder::us);
    EXPECT_EQ (DataFolderLock::take (folder.folder()).holder(), Holder::another);

    // Moved, it is still held; released with its last owner.
    auto moved = std::move (first);
    EXPECT_EQ (DataFolderLock::take (folder.folder()).holder(), Holder::another);
    moved = DataFolderLock();
    EXPECT_EQ (DataFolderLock::take (folder.folder()).holder(), Holder::us);

    EXPECT_EQ (DataFolderLock::take (folder.file ("missing")).holder(), Holder::nobody);
}

namespace
{
    // A child that takes the lock, says so on the pipe and waits to be killed.
    pid_t holdInAChild (const juce::File& folder, int& readEnd)
    {
        int ends[2];
        if (::pipe (ends) != 0)
            return -1;

        std::fflush (nullptr);
        const pid_t child = ::fork();

        if (child == 0)
        {
            ::close (ends[0]);
            const auto lock = DataFolderLock::take (folder);
            const char held = lock.holder() == Holder::us ? 'y' : 'n';
            [[maybe_unused]] const auto n = ::write (ends[1], &held, 1);

            for (;;)
                ::pause();
        }

        ::close (ends[1]);
        readEnd = ends[0];
        return child;
    }
}

// A crash leaves no lock behind: the next editor takes the folder.
TEST (DataFolderLock, GoesWithAProcessThatIsKilled)
{
    ScratchFolder folder ("qz61-lock-killed");
    int readEnd = -1;
    const pid_t child = holdInAChild (folder.folder(), readEnd);
    ASSERT_GT (child, 0);

    char held = 0;
    ASSERT_EQ (::read (readEnd, &held, 1), 1);
    ::close (readEnd);
    EXPECT_EQ (held, 'y');
    EXPECT_EQ (DataFolderLock::take (folder.folder()).holder(), Holder::another);

    ::kill (child, SIGKILL);
    ::waitpid (child, nullptr, 0);
    EXPECT_EQ (DataFolderLock::take (folder.folder()).holder(), Holder::us);
}

// A viewer the editor starts (the manual's) may outlive it: it must not keep the folder.
TEST (DataFolderLock, NoProgramStartedWhileItIsHeldKeepsIt)
{
    ScratchFolder folder ("qz61-lock-exec");
    auto lock = DataFolderLock::take (folder.folder());
    ASSERT_EQ (lock.holder(), Holder::us);

    ChildProgram viewer ("/bin/sleep", { "60" }, {});
    ASSERT_TRUE (viewer.started());

    // Once it runs the viewer's own program: before that it is the editor's copy.
    const auto exe = "/proc/" + std::to_string (viewer.processId()) + "/exe";
    ASSERT_TRUE (pollUntil ([&] { return juce::File (exe).getLinkedTarget().getFileName() == "sleep"; },
                            std::chrono::seconds (30))) << "the stand-in viewer did not start";

    lock = DataFolderLock();
    EXPECT_EQ (DataFolderLock::take (folder.folder()).holder(), Holder::us);
}
