#include "shell/SettingsEdits.h"

#include "store/SettingsFiles.h"

#include <cstring>
#include <memory>

bool settingsDiffer (const SettingsImage& current, const SettingsImage& clean)
{
    // The file's bytes lie at the start of the image, the global block first.
    static_assert (offsetof (SettingsImage, bank) + offsetof (MultiBank, multis) == GlobalBlock::size);

    auto a = std::make_unique<SettingsImage> (current);
    auto b = std::make_unique<SettingsImage> (clean);
    markClean (*a);
    markClean (*b);

    return std::memcmp (a.get(), b.get(), SettingsFileLayout::settingsFileSize) != 0;
}
