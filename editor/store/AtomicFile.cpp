#include "AtomicFile.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    constexpr int outputBufferSize = 16384;

    bool syncToDisk (const juce::File& file)
    {
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

        if (fd < 0)
            return false;

        const bool synced = ::fsync (fd) == 0;
        ::close (fd);
        return synced;
    }
}

bool replaceFileContent (const juce::File& target, const void* data, size_t size)
{
    if (target.isDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile(), outputBufferSize);

        if (! out.openedOk())
            return false;

        if (! out.write (data, size))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (temporary.getFile().getSize() != static_cast<juce::int64> (size) || ! syncToDisk (temporary.getFile()))
        return false;

    // A plain rename: atomic, and never a delete-then-copy fallback.
    return std::rename (temporary.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}

juce::MemoryBlock readFileStart (const juce::File& file, size_t maxBytes)
{
    juce::MemoryBlock bytes;
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return bytes;

    bytes.setSize (maxBytes);
    auto* destination = static_cast<char*> (bytes.getData());
    size_t got = 0;

    while (got < maxBytes)
    {
        const auto chunk = static_cast<int> (std::min<size_t> (maxBytes - got, 1 << 20));
        const auto n = in.read (destination + got, chunk);

        if (n <= 0)
            break;

        got += static_cast<size_t> (n);
    }

    bytes.setSize (got);
    return bytes;
}
