#pragma once

// Runs a test's body in a forked child that has a mount namespace of its
// own, with a small tmpfs mounted at a folder: what the child mounts no
// other process sees, and it goes with the child. The body uses the usual
// assertions; the child's failures come back as its exit status. Linux-only,
// header-only; mounting needs root (CI runs as root).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace PrivateMount
{
    enum class Outcome { passed, failed, mayNotMount };

    constexpr int mayNotMountStatus = 77;

    // body runs with the tmpfs of sizeBytes mounted at folder, an existing
    // empty folder; ready (optional) first fills it, after which readOnly
    // makes it read-only.
    inline Outcome run (const std::string& folder, size_t sizeBytes, const std::function<void()>& ready,
                        bool readOnly, const std::function<void()>& body)
    {
        std::fflush (nullptr);
        const pid_t child = ::fork();

        if (child < 0)
            return Outcome::failed;

        if (child == 0)
        {
            if (::unshare (CLONE_NEWNS) != 0
                || ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                ::_exit (mayNotMountStatus);

            const auto options = "size=" + std::to_string (sizeBytes) + ",mode=0755";

            if (::mount ("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
                ::_exit (mayNotMountStatus);

            if (ready != nullptr)
                ready();

            if (readOnly && ::mount (nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
            {
                std::fprintf (stderr, "remounting read-only failed: %s\n", std::strerror (errno));
                ::_exit (1);
            }

            if (! testing::Test::HasFailure())
                body();

            std::fflush (nullptr);
            ::_exit (testing::Test::HasFailure() ? 1 : 0);
        }

        int status = 0;

        while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}

        if (WIFEXITED (status) && WEXITSTATUS (status) == mayNotMountStatus)
            return Outcome::mayNotMount;

        return WIFEXITED (status) && WEXITSTATUS (status) == 0 ? Outcome::passed : Outcome::failed;
    }

    // Fills the folder's file system until it takes no more bytes, leaving
    // at most a few kilobytes.
    inline void fill (const std::string& folder)
    {
        const auto path = folder + "/filler";
        FILE* f = std::fopen (path.c_str(), "wb");

        if (f == nullptr)
            return;

        static const char block[4096] = {};

        while (std::fwrite (block, 1, sizeof block, f) == sizeof block && std::fflush (f) == 0) {}

        std::fclose (f);
    }
}

// The outcome as the test's verdict: a child that may not mount skips the test with one line.
#define QZ61_EXPECT_IN_PRIVATE_MOUNT(outcome)                                                      \
    do {                                                                                           \
        const auto qz61Outcome = (outcome);                                                        \
        if (qz61Outcome == PrivateMount::Outcome::mayNotMount)                                     \
            GTEST_SKIP() << "may not mount a tmpfs in a mount namespace of its own (needs root)"; \
        EXPECT_EQ (qz61Outcome, PrivateMount::Outcome::passed) << "the child's failures are above"; \
    } while (false)
