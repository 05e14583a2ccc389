#pragma once

#include <juce_core/juce_core.h>

// One editor at a time writes a data folder: the one that holds this lock
// on it. The lock is the system's own on the open folder (flock), so it goes
// with the process however it ends, and a crash leaves none behind; no
// program the editor starts inherits it.
class DataFolderLock
{
public:
    enum class Holder
    {
        us,         // this editor may write the folder
        another,    // another process holds it
        nobody      // the folder cannot be locked (missing, or a file system without locks)
    };

    DataFolderLock() = default;
    ~DataFolderLock();

    DataFolderLock (DataFolderLock&& other) noexcept;
    DataFolderLock& operator= (DataFolderLock&& other) noexcept;

    // Tries once, without waiting.
    static DataFolderLock take (const juce::File& folder);

    Holder holder() const noexcept   { return held; }

private:
    void release() noexcept;

    int fd = -1;
    Holder held = Holder::nobody;

    JUCE_DECLARE_NON_COPYABLE (DataFolderLock)
};
