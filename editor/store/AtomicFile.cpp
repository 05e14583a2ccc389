/*
 * Replaces a file's content without ever leaving a half-written file under the target's name. It
 * follows symbolic links to the real target, then writes a complete temporary file beside it. That
 * file gets the old file's owner and mode, is synced to disk and is renamed over the target, and
 * last the folder is synced. It tries an anonymous O_TMPFILE file first, named through
 * /proc/self/fd only once it is complete, and falls back to an O_EXCL-created named file.
 * Temporaries left by interrupted saves are recognised by their name and removed. Two readers, one
 * for a file's start and one for the whole file, complete the file.
 */
#include "AtomicFile.h"

#include "FileProblem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
    // ".<target's name>.qz61-save-<six characters>"
    constexpr const char* temporaryMark = ".qz61-save-";
    // After this many links in a row, following stops with ELOOP.
    constexpr int maxLinks = 40;

    std::string pathOf (const juce::File& file)     { return file.getFullPathName().toStdString(); }

    juce::Result failed (const juce::String& reason)  { return juce::Result::fail (reason); }

    // The file a chain of symbolic links ends at, whether or not it exists.
    juce::Result followLinks (const juce::File& given, juce::File& resolved)
    {
        auto path = pathOf (given);

        for (int i = 0; i < maxLinks; ++i)
        {
            struct stat st {};

            // A path that does not exist or is not a link ends the chain, so a save to a link
            // whose target is missing creates that target.
            if (::lstat (path.c_str(), &st) != 0 || ! S_ISLNK (st.st_mode))
            {
                resolved = juce::File (path);
                return juce::Result::ok();
            }

            char link[PATH_MAX];
            // readlink does not terminate the text, so n is used as its length.
            const auto n = ::readlink (path.c_str(), link, sizeof link - 1);

            if (n < 0)
                return failed (FileProblem::writeReason (errno, juce::File (path).getParentDirectory()));

            std::string next (link, static_cast<size_t> (n));

            // A relative link is taken from the link's own folder. For example, /a/b pointing to c
            // continues at /a/c.
            if (next.empty() || next[0] != '/')
                next = pathOf (juce::File (path).getParentDirectory()) + "/" + next;

            path = next;
        }

        return failed (FileProblem::writeReason (ELOOP, given.getParentDirectory()));
    }

    juce::String randomSuffix()
    {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        juce::Random random;
        juce::String suffix;

        for (int i = 0; i < 6; ++i)
            suffix += juce::String::charToString (letters[random.nextInt (static_cast<int> (sizeof letters) - 1)]);

        return suffix;
    }

    juce::String temporaryPrefix (const juce::File& target)
    {
        // For a target "set.qz", temporaries are named ".set.qz.qz61-save-" followed by six
        // characters.
        return "." + target.getFileName() + temporaryMark;
    }

    // What the replaced file keeps of the old one.
    struct Keep
    {
        bool existed = false;
        struct stat old {};
    };

    int removeTemporaries (const juce::File& folder, const juce::String& prefix)
    {
        auto* dir = ::opendir (pathOf (folder).c_str());

        if (dir == nullptr)
            return 0;

        int removed = 0;

        while (auto* entry = ::readdir (dir))
        {
            const juce::String name (juce::CharPointer_UTF8 (entry->d_name));

            // An empty prefix takes every leftover in the folder; otherwise only the leftovers of
            // one target are taken.
            if (! (prefix.isEmpty() ? isLeftoverTemporary (name) : name.startsWith (prefix) && isLeftoverTemporary (name)))
                continue;

            const auto path = pathOf (folder.getChildFile (name));
            struct stat st {};

            // lstat keeps symbolic links and anything but plain files from being removed. Failures
            // are skipped, and only successful removals are counted.
            if (::lstat (path.c_str(), &st) == 0 && S_ISREG (st.st_mode) && ::unlink (path.c_str()) == 0)
                ++removed;
        }

        ::closedir (dir);
        return removed;
    }

    // The temporary file a save writes beside its target. It is closed when
    // it goes, and its name, once it has one, is removed with it unless the
    // file was renamed over the target. Opened anonymously it has no name
    // until giveName, so an interruption before then leaves nothing behind.
    // Each step returns 0 or the errno of its failure.
    class TemporaryFile
    {
    public:
        explicit TemporaryFile (const juce::File& target)
            : folder (target.getParentDirectory()), prefix (temporaryPrefix (target))
        {
        }

        ~TemporaryFile()
        {
            if (fd >= 0)
                ::close (fd);

            // The name is removed only while it is still the temporary's own; renameOver clears
            // named, so the replaced target survives.
            if (named)
                ::unlink (pathOf (file).c_str());
        }

        TemporaryFile (const TemporaryFile&) = delete;
        TemporaryFile& operator= (const TemporaryFile&) = delete;

        int openAnonymous (mode_t mode)
        {
            // The folder is opened with O_TMPFILE, which creates an unnamed file inside it.
            fd = ::open (pathOf (folder).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            return fd < 0 ? errno : 0;
        }

        int openNamed (mode_t mode)
        {
            for (int attempt = 0; attempt < 100; ++attempt)
            {
                file = folder.getChildFile (prefix + randomSuffix());
                fd = ::open (pathOf (file).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);

                if (fd >= 0)
                {
                    named = true;
                    return 0;
                }

                // Only a name clash is retried. After 100 clashes, errno still holds EEXIST.
                if (errno != EEXIST)
                    break;
            }

            return errno;
        }

        int write (const void* data, size_t size)
        {
            const auto* bytes = static_cast<const char*> (data);

            while (size > 0)
            {
                // A short write moves on with what remains, and an interrupted one is retried.
                const auto n = ::write (fd, bytes, size);

                if (n < 0)
                {
                    if (errno == EINTR)
                        continue;

                    return errno;
                }

                bytes += n;
                size -= static_cast<size_t> (n);
            }

            return 0;
        }

        // False when the old file belongs to another user, whose file this
        // one may not become; our own file in a group we are not in takes
        // our group.
        bool takeOwnerOf (const struct stat& old)
        {
            // Nothing changes when the old owner and group are already ours. Otherwise fchown is
            // tried; if it fails, the save goes on only for our own file, which then keeps our
            // group.
            if ((old.st_uid == ::geteuid() && old.st_gid == ::getegid()) || ::fchown (fd, old.st_uid, old.st_gid) == 0)
                return true;

            return old.st_uid == ::geteuid();
        }

        // 07777 keeps the permission, set-ID and sticky bits and drops the file type.
        int takeModeOf (const struct stat& old)     { return ::fchmod (fd, old.st_mode & 07777) != 0 ? errno : 0; }
        int sync()                                  { return ::fsync (fd) != 0 ? errno : 0; }

        // An anonymous file gets a name of its own beside the target.
        int giveName()
        {
            const auto procPath = "/proc/self/fd/" + std::to_string (fd);
            int error = 0;

            for (int attempt = 0; attempt < 100; ++attempt)
            {
                file = folder.getChildFile (prefix + randomSuffix());

                // AT_SYMLINK_FOLLOW makes the /proc entry resolve to the open file itself, which
                // gives the unnamed file a name.
                if (::linkat (AT_FDCWD, procPath.c_str(), AT_FDCWD, pathOf (file).c_str(), AT_SYMLINK_FOLLOW) == 0)
                {
                    named = true;
                    return 0;
                }

                error = errno;

                if (error != EEXIST)
                    break;
            }

            return error;
        }

        int close()
        {
            // fd becomes -1 first, so the destructor does not close it a second time.
            const int result = ::close (std::exchange (fd, -1));
            return result != 0 ? errno : 0;
        }

        // A plain rename: atomic, and never a delete-then-copy fallback.
        int renameOver (const juce::File& target)
        {
            if (std::rename (pathOf (file).c_str(), pathOf (target).c_str()) != 0)
                return errno;

            named = false;
            return 0;
        }

    private:
        const juce::File folder;
        const juce::String prefix;
        juce::File file;
        int fd = -1;
        bool named = false;
    };

    // Writes a complete temporary file beside the target and renames it over
    // the target. Anonymous: the file has no name before it is complete;
    // where the file system or a missing /proc does not allow that,
    // anonymousUnsupported is set and nothing is left behind.
    juce::Result replaceThroughTemporary (const juce::File& target, const void* data, size_t size, const Keep& keep,
                                          bool anonymous, bool& anonymousUnsupported)
    {
        const auto folder = target.getParentDirectory();
        const auto writeFailed = [&folder] (int error) { return failed (FileProblem::writeReason (error, folder)); };
        // A new file gets the usual mode; the old file's mode comes after the owner.
        const mode_t createMode = keep.existed ? 0600 : 0666;
        TemporaryFile temporary (target);

        // For an anonymous open, EOPNOTSUPP, EISDIR and EINVAL mean the file system or kernel
        // cannot do it, and the caller retries with a named file.
        if (const int error = anonymous ? temporary.openAnonymous (createMode) : temporary.openNamed (createMode); error != 0)
        {
            anonymousUnsupported = anonymous && (error == EOPNOTSUPP || error == EISDIR || error == EINVAL);
            return writeFailed (error);
        }

        if (const int error = temporary.write (data, size); error != 0)
            return writeFailed (error);

        // Owner before mode: changing the owner can clear the set-ID bits, and applying the mode
        // afterwards restores them.
        if (keep.existed)
        {
            if (! temporary.takeOwnerOf (keep.old))
                return failed ("The file belongs to another user: " + FileProblem::pathForUser (target));

            if (const int error = temporary.takeModeOf (keep.old); error != 0)
                return writeFailed (error);
        }

        // The data reaches the disk before the file gets a name or takes the target's place.
        if (const int error = temporary.sync(); error != 0)
            return writeFailed (error);

        if (anonymous)
        {
            if (const int error = temporary.giveName(); error != 0)
            {
                // ENOENT (no /proc), EXDEV and EPERM from linking mark the anonymous route as
                // unusable, and the named route is tried.
                anonymousUnsupported = error == ENOENT || error == EXDEV || error == EPERM;
                return writeFailed (error);
            }
        }

        // Closing before the rename lets an error reported at close stop the save.
        if (const int error = temporary.close(); error != 0)
            return writeFailed (error);

        if (const int error = temporary.renameOver (target); error != 0)
            return writeFailed (error);

        return juce::Result::ok();
    }

    void syncFolder (const juce::File& folder, int& error)
    {
        const int fd = ::open (pathOf (folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (fd < 0)
            return;

        // File systems that cannot sync a folder answer EINVAL or EROFS; these are not errors. A
        // folder that cannot be opened is skipped silently.
        if (::fsync (fd) != 0 && errno != EINVAL && errno != EROFS)
            error = errno;

        ::close (fd);
    }
}

bool isLeftoverTemporary (const juce::String& fileName)
{
    const auto mark = fileName.lastIndexOf (temporaryMark);
    // lastIndexOf finds the last mark. The name must begin with a dot, have something between that
    // dot and the mark, and end exactly six characters after the mark. Example:
    // ".a.qz61-save-Ab3xYz" has its mark at 2 and length 2 + 11 + 6 = 19.
    return fileName.startsWithChar ('.') && mark > 0
        && fileName.length() == mark + static_cast<int> (std::char_traits<char>::length (temporaryMark)) + 6;
}

int removeLeftoverTemporaries (const juce::File& folder)
{
    return removeTemporaries (folder, {});
}

juce::Result replaceFileContent (const juce::File& given, const void* data, size_t size)
{
    juce::File target;

    if (auto followed = followLinks (given, target); followed.failed())
        return followed;

    const auto folder = target.getParentDirectory();
    const auto shown = FileProblem::pathForUser (target);
    Keep keep;

    // stat on the resolved path; ENOENT means a new file, and any other failure stops the save.
    if (::stat (pathOf (target).c_str(), &keep.old) == 0)
    {
        keep.existed = true;

        if (S_ISDIR (keep.old.st_mode))
            return failed (shown + " is a folder.");

        if (! S_ISREG (keep.old.st_mode))
            return failed (shown + " is not a plain file.");

        // Write permission is checked by mode too: the superuser's access
        // ignores it, and a write-protected file is the user's word.
        if ((keep.old.st_mode & 0222) == 0 || (::access (pathOf (target).c_str(), W_OK) != 0 && errno == EACCES))
            return failed ("The file is write-protected: " + shown);
    }
    else if (errno != ENOENT)
    {
        return failed (FileProblem::writeReason (errno, folder));
    }

    // Earlier temporaries of this target only; those of other files in the folder stay.
    removeTemporaries (folder, temporaryPrefix (target));

    bool anonymousUnsupported = false;
    auto result = replaceThroughTemporary (target, data, size, keep, true, anonymousUnsupported);

    // The named retry runs only when the anonymous try failed for a reason that marks it
    // unsupported. Every other failure is returned as it is.
    if (anonymousUnsupported)
        result = replaceThroughTemporary (target, data, size, keep, false, anonymousUnsupported);

    if (result.failed())
        return result;

    int error = 0;
    // Syncing the folder makes the rename itself durable.
    syncFolder (folder, error);

    if (error != 0)
        return failed (FileProblem::writeReason (error, folder));

    return juce::Result::ok();
}

juce::MemoryBlock readFileStart (const juce::File& file, size_t maxBytes)
{
    juce::MemoryBlock bytes;
    juce::FileInputStream in (file);

    // A file that cannot be opened gives an empty block, with no error.
    if (! in.openedOk())
        return bytes;

    bytes.setSize (maxBytes);
    auto* destination = static_cast<char*> (bytes.getData());
    size_t got = 0;

    while (got < maxBytes)
    {
        // Chunks are at most 1 MiB, since the stream's read takes an int length.
        const auto chunk = static_cast<int> (std::min<size_t> (maxBytes - got, 1 << 20));
        const auto n = in.read (destination + got, chunk);

        if (n <= 0)
            break;

        got += static_cast<size_t> (n);
    }

    // The block shrinks to what was read, which is less than maxBytes for a shorter file.
    bytes.setSize (got);
    return bytes;
}

juce::Result readWholeFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    const auto path = pathOf (file);
    const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);

    if (fd < 0)
        return failed (FileProblem::readReason (errno, file));

    // false makes the stream write from the start of the block rather than append to it.
    juce::MemoryOutputStream read (bytes, false);
    char chunk[1 << 16];
    int error = 0;

    for (;;)
    {
        const auto n = ::read (fd, chunk, sizeof chunk);

        if (n > 0)
        {
            read.write (chunk, static_cast<size_t> (n));
            continue;
        }

        // An interrupted read is retried; zero means the end of the file.
        if (n < 0 && errno == EINTR)
            continue;

        if (n < 0)
            error = errno;

        break;
    }

    ::close (fd);
    // flush trims the block to the bytes written before it is handed back.
    read.flush();

    if (error != 0)
        return failed (FileProblem::readReason (error, file));

    return juce::Result::ok();
}
