#include "DataFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

DataFolderLock::~DataFolderLock()
{
    release();
}

DataFolderLock::DataFolderLock (DataFolderLock&& other) noexcept
    : fd (std::exchange (other.fd, -1)), held (std::exchange (other.held, Holder::nobody))
{
}

DataFolderLock& DataFolderLock::operator= (DataFolderLock&& other) noexcept
{
    if (this != &other)
    {
        release();
        fd = std::exchange (other.fd, -1);
        held = std::exchange (other.held, Holder::nobody);
    }

    return *this;
}

void DataFolderLock::release() noexcept
{
    if (fd >= 0)
        ::close (fd);

    fd = -1;
    held = Holder::nobody;
}

DataFolderLock DataFolderLock::take (const juce::File& folder)
{
    DataFolderLock lock;

    // The folder itself is locked: no file of its own to leave behind, and a
    // read-only folder locks too. Closed on exec: a viewer the editor starts
    // must not hold it after the editor has gone.
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd < 0)
        return lock;

    int result = 0;

    while ((result = ::flock (fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}

    if (result == 0)
    {
        lock.fd = fd;
        lock.held = Holder::us;
        return lock;
    }

    const int error = errno;
    ::close (fd);
    lock.held = error == EWOULDBLOCK ? Holder::another : Holder::nobody;
    return lock;
}
