#include "store/ImageMemory.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
 #include <sys/mman.h>
#endif

void ImageMemoryRelease::operator() (SettingsImage* image) const noexcept
{
    if (image == nullptr)
        return;

    image->~SettingsImage();

   #if defined(__linux__)
    ::munmap (image, sizeof (SettingsImage));
   #else
    std::free (image);
   #endif
}

HeldSettingsImage makeHeldSettingsImage()
{
   #if defined(__linux__)
    // Every page at once, in one call, rather than a fault at each first
    // write. No large page: the system may stop to compact memory for one.
    void* memory = ::mmap (nullptr, sizeof (SettingsImage), PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);

    if (memory == MAP_FAILED)
        throw std::bad_alloc();
   #else
    void* memory = std::malloc (sizeof (SettingsImage));

    if (memory == nullptr)
        throw std::bad_alloc();
   #endif

    return HeldSettingsImage (new (memory) SettingsImage());
}
