#include "store/ImageMemory.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
 #include <sys/mman.h>
#endif

namespace
{
    // The size of a large page on the machines the editor runs on; the image
    // fits in one, which is what the alignment asks for.
    constexpr size_t largePage = size_t { 2 } << 20;
    static_assert (sizeof (SettingsImage) <= largePage);
}

void ImageMemoryRelease::operator() (SettingsImage* image) const noexcept
{
    if (image == nullptr)
        return;

    image->~SettingsImage();
    std::free (image);
}

HeldSettingsImage makeHeldSettingsImage()
{
    void* memory = std::aligned_alloc (largePage, largePage);

    if (memory == nullptr)
        throw std::bad_alloc();

   #if defined(__linux__)
    // Only a hint: without large pages the memory is used as it is.
    ::madvise (memory, largePage, MADV_HUGEPAGE);
   #endif

    return HeldSettingsImage (new (memory) SettingsImage());
}
