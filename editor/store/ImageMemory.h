#pragma once

#include "store/SettingsImage.h"

#include <memory>

// A zero-filled settings image whose memory is made in one step, not a page
// at a time as the image is first written. Used for the images that live as
// long as the editor.
struct ImageMemoryRelease
{
    void operator() (SettingsImage* image) const noexcept;
};

using HeldSettingsImage = std::unique_ptr<SettingsImage, ImageMemoryRelease>;

// Throws std::bad_alloc when no memory is left.
HeldSettingsImage makeHeldSettingsImage();
