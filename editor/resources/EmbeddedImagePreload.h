#pragma once

#include <thread>
#include <vector>

// Decodes the embedded images into the framework's image cache on threads of
// their own while the window is being built, so that its first paint finds
// them decoded. The largest go first, one to each thread. Made on the message
// thread; finish() (or the end) waits for the threads.
class EmbeddedImagePreload
{
public:
    EmbeddedImagePreload();
    ~EmbeddedImagePreload();

    void finish();

private:
    std::vector<std::thread> workers;
};
