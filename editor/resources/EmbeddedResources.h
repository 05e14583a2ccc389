#pragma once

#include <BinaryData.h>

#include "desktop/WindowIcon.h"

// The editor's embedded files. Each entry is also a named constant of
// BinaryData (for example BinaryData::BG_png and BinaryData::BG_pngSize).
namespace EmbeddedResources
{
    constexpr int count = 59;

    // The family name of the embedded typeface, the editor's default sans-serif face.
    constexpr const char* typefaceName = "Cantarell";

    struct Bytes
    {
        const char* data = nullptr;
        int size = 0;
    };

    // The resource names and the source file names, in table order.
    extern const char* const* const resourceNames;
    extern const char* const* const sourceFileNames;

    // The entry whose name hashes like the given one, else no bytes and size 0.
    Bytes resourceByName (const char* name) noexcept;

    // For one of the table's own name pointers, the source file name at the
    // same position; for any other pointer, even to equal text, nullptr.
    const char* sourceFileNameOf (const char* name) noexcept;

    // The main window's icon: icon.png at the window icon's size, made by the build.
    extern const WindowIcon::Pixels windowIcon;
}
