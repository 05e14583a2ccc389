#pragma once

#include <thread>

// Decodes the embedded images into the framework's image cache on a thread of
// its own while the window is being built, so that its first paint finds them
// decoded. Made on the message thread; finish() waits for the thread.
class EmbeddedImagePreload
{
public:
    EmbeddedImagePreload();
    ~EmbeddedImagePreload();

    void finish();

private:
    std::thread worker;
};
