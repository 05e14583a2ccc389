/*
 * Reads a whole file into memory through a POSIX descriptor and tells the caller what kind of
 * object the path named. A small owner closes the descriptor on every return path. The kind comes
 * from fstat on the descriptor that is already open, before any byte is read, so only a regular
 * file is ever loaded.
 */
#include "core/FileBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace keyflash
{
namespace
{
class FileHandle
{
public:
    // Owns one descriptor; a negative value, as a failed open returns, is never closed.
    explicit FileHandle (int descriptor) noexcept : fd (descriptor) {}
    ~FileHandle() { if (fd >= 0) ::close (fd); }

    FileHandle (const FileHandle&) = delete;
    FileHandle& operator= (const FileHandle&) = delete;

    int get() const noexcept { return fd; }

private:
    const int fd;
};
FileKind kindOf (mode_t mode)
{
    if (S_ISREG (mode))  return FileKind::regular;
    if (S_ISDIR (mode))  return FileKind::folder;
    if (S_ISFIFO (mode)) return FileKind::namedPipe;
    if (S_ISCHR (mode) || S_ISBLK (mode)) return FileKind::device;
    return FileKind::other;
}
} // namespace

std::optional<std::vector<std::uint8_t>> readFileBytes (const std::string& path, FileKind* kind)
{
    FileKind unused = FileKind::unknown;
    // Without a caller's slot the kind goes to a local, so the code below needs no null checks.
    auto& found = kind != nullptr ? *kind : unused;
    found = FileKind::unknown;

    // Non-blocking, so that a named pipe without a writer does not hold the
    // open; the descriptor, not the name, is then looked at, so nothing can
    // be swapped in between.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    FileHandle file (::open (path.c_str(), flags));

    if (file.get() < 0)
        return std::nullopt;

    struct stat info {};

    if (::fstat (file.get(), &info) != 0)
        return std::nullopt;

    found = kindOf (info.st_mode);

    // A negative st_size is refused before it is cast to size_t.
    if (found != FileKind::regular || info.st_size < 0)
        return std::nullopt;

    std::vector<std::uint8_t> bytes;

    try
    {
        bytes.resize (static_cast<std::size_t> (info.st_size));
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }

    std::size_t done = 0;

    // Short reads are looped over and EINTR is retried; an error, or an end of file (n of 0)
    // before st_size bytes, fails the whole read.
    while (done < bytes.size())
    {
        const auto n = ::read (file.get(), bytes.data() + done, bytes.size() - done);

        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
            return std::nullopt;

        done += static_cast<std::size_t> (n);
    }

    return bytes;
}

} // namespace keyflash
