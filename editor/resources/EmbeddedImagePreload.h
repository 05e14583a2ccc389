#pragma once

#include <thread>
#include <vector>

// Puts the embedded images into the framework's image cache while the window
// is being built, so that its first paint finds them decoded: the pictures
// decoded at build time at once (a thread brings their pages into memory),
// any other on threads of their own, the largest first, one to each thread.
// Made on the message thread; finish() (or the end) waits for the threads.
class EmbeddedImagePreload
{
public:
    EmbeddedImagePreload();
    ~EmbeddedImagePreload();

    void finish();

private:
    std::vector<std::thread> workers;
};
