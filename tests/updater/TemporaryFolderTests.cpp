// A good update file opens whatever state the temporary folder is in: on a
// full or a read-only filesystem (tmpfs mounted in a mount namespace of this
// test's own), or named by a TMPDIR that cannot be written.
#include "core/UpdateController.h"
#include "support/ScopedVariable.h"
#include "support/ScratchFolder.h"
#include "support/updater/RecordingUpdaterView.h"
#include "support/updater/SimulatedUpdateKeyboard.h"
#include "support/updater/UpdateFileBuilder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace keyflash;
using namespace std::chrono_literals;

namespace
{
class NoPause final : public Sleeper
{
public:
    void sleepFor (std::chrono::milliseconds) override {}
};

std::vector<std::uint8_t> goodFile()
{
    return UpdateFileBuilder().model ("QZ61").version ("V2.0.9")
                              .pack ({ "A1", a1Settings (0x100000, 0, 64), patternImage (4096) }).build();
}

// Opens the file as the window's Open does; empty when it passed, else the alert's text.
std::string openedWithoutAlert (const std::string& path)
{
    SimulatedUpdateKeyboard keyboard;
    HidDevice link { keyboard, 20ms };
    NoPause sleeper;
    RecordingUpdaterView view;
    UpdateController controller (view, link, sleeper, UpdaterTiming { 20ms, 0ms, {} });
    controller.launch (IniConfig());
    controller.openPath (path);

    if (! view.alerts.empty())
        return view.alerts.front().text;

    if (view.model != "QZ61" || ! view.isEnabled (UpdaterButton::update))
        return "the file was not shown as ready";

    return {};
}

std::string lastError (const std::string& what)
{
    return what + ": " + std::strerror (errno);
}

// Writes into the folder until its filesystem is full.
bool fill (const std::string& folder)
{
    const auto path = folder + "/filler";
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    if (fd < 0)
        return false;

    const std::vector<char> chunk (4096, 'x');
    ssize_t written = 0;

    do
        written = ::write (fd, chunk.data(), chunk.size());
    while (written > 0);

    const bool full = written < 0 && errno == ENOSPC;
    ::close (fd);
    return full;
}

// A mount namespace of this thread's own, where /tmp is a small tmpfs that
// holds the update file on a tmpfs of its own below it.
class PrivateTmp : public testing::Test
{
protected:
    static constexpr const char* filesFolder = "/tmp/files";
    static constexpr const char* updatePath = "/tmp/files/update.dat";

    void SetUp() override
    {
        // The namespace belongs to the calling thread; it goes with the process.
        if (::unshare (CLONE_NEWNS) != 0)
            GTEST_SKIP() << "may not make a mount namespace here (" << std::strerror (errno) << ")";

        ASSERT_EQ (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << lastError ("private /");
        ASSERT_EQ (::mount ("qz61-tmp", "/tmp", "tmpfs", 0, "size=256k,mode=1777"), 0) << lastError ("mount /tmp");
        mounted = true;
        ASSERT_EQ (::mkdir (filesFolder, 0700), 0) << lastError (filesFolder);
        ASSERT_EQ (::mount ("qz61-files", filesFolder, "tmpfs", 0, "size=1m,mode=0700"), 0) << lastError (filesFolder);
        writeFileBytes (updatePath, goodFile());
    }

    void TearDown() override
    {
        if (mounted)
            ::umount2 ("/tmp", MNT_DETACH);
    }

    // A small tmpfs at the folder, made full or read-only.
    static void mountAt (const std::string& folder, bool readOnly)
    {
        ASSERT_EQ (::mkdir (folder.c_str(), 0777), 0) << lastError (folder);
        ASSERT_EQ (::mount ("qz61-tmpdir", folder.c_str(), "tmpfs", 0, "size=64k,mode=1777"), 0) << lastError (folder);
        spoil (folder, readOnly);
    }

    static void spoil (const std::string& folder, bool readOnly)
    {
        if (readOnly)
            ASSERT_EQ (::mount (nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << lastError (folder);
        else
            ASSERT_TRUE (fill (folder)) << folder << " did not fill up";
    }

private:
    bool mounted = false;
};
} // namespace

TEST_F (PrivateTmp, AGoodFileOpensWithTheTemporaryFolderFullOrReadOnly)
{
    struct Case { const char* what; bool readOnly; bool ownTmpdir; };

    // In this order: a full /tmp leaves no room for the TMPDIR folders, and
    // a read-only one stays so.
    const Case cases[] = {
        { "TMPDIR on a full filesystem", false, true },
        { "TMPDIR on a read-only filesystem", true, true },
        { "/tmp full, no TMPDIR", false, false },
        { "/tmp read-only, no TMPDIR", true, false },
    };

    int tmpdirs = 0;

    for (const auto& c : cases)
    {
        std::string tmpdir;

        if (c.ownTmpdir)
        {
            tmpdir = "/tmp/tmpdir" + std::to_string (++tmpdirs);
            mountAt (tmpdir, c.readOnly);
        }
        else
        {
            spoil ("/tmp", c.readOnly);
        }

        const ScopedVariable variable ("TMPDIR", tmpdir.empty() ? nullptr : tmpdir.c_str());
        EXPECT_EQ (openedWithoutAlert (updatePath), "") << c.what;
    }
}

TEST (UnwritableTmpdir, AGoodFileOpensWhateverTmpdirNames)
{
    ScratchFolder scratch { "qz61-tmpdir" };
    const auto update = scratch.file ("update.dat").getFullPathName().toStdString();
    writeFileBytes (update, goodFile());

    const auto plainFile = scratch.file ("a-file").getFullPathName().toStdString();
    writeFileBytes (plainFile, { 1, 2, 3 });
    const auto closedFolder = scratch.file ("closed").getFullPathName().toStdString();
    ASSERT_EQ (::mkdir (closedFolder.c_str(), 0500), 0);

    struct Case { const char* what; std::string tmpdir; };

    const Case cases[] = {
        { "a folder that does not exist", scratch.file ("missing").getFullPathName().toStdString() },
        { "a plain file", plainFile },
        { "a folder this user may not write (not for root)", closedFolder },
        { "a relative path", "tmp" },
    };

    for (const auto& c : cases)
    {
        const ScopedVariable variable ("TMPDIR", c.tmpdir.c_str());
        EXPECT_EQ (openedWithoutAlert (update), "") << c.what;
    }

    ::chmod (closedFolder.c_str(), 0700);
}
