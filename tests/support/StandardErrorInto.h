/*
 * Sends the process's standard error into a file until destruction, then restores it.
 */
#pragma once

// The process's standard error goes into a file while the object lives.
// Header-only; Linux.
#include <juce_core/juce_core.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

class StandardErrorInto
{
public:
    explicit StandardErrorInto (const juce::File& file)
    {
        // Flushing first sends text already buffered to the old target. The destructor flushes
        // before switching back for the same reason.
        std::fflush (stderr);
        saved = ::dup (STDERR_FILENO);
        // The file is created or emptied and is readable by its owner only. Closing fd afterwards
        // is fine, since descriptor 2 now holds the file.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2 (fd, STDERR_FILENO);
        ::close (fd);
    }

    ~StandardErrorInto()
    {
        std::fflush (stderr);
        ::dup2 (saved, STDERR_FILENO);
        ::close (saved);
    }

    StandardErrorInto (const StandardErrorInto&) = delete;
    StandardErrorInto& operator= (const StandardErrorInto&) = delete;

private:
    // A copy of the original descriptor 2, put back and closed on destruction.
    int saved = -1;
};
