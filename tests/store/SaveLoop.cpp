// Saves two settings images in turn over one file until it is killed, so
// that a test can cut a save off at any moment. The target is
// $QZ61_SAVE_LOOP_TARGET; $QZ61_SAVE_LOOP_STARTED is created after the first save.
#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"
#include "store/SettingsImage.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

int main()
{
    const char* target = std::getenv ("QZ61_SAVE_LOOP_TARGET");
    const char* started = std::getenv ("QZ61_SAVE_LOOP_STARTED");

    if (target == nullptr || started == nullptr)
        return 2;

    std::unique_ptr<SettingsImage> images[2] = { std::make_unique<SettingsImage>(), std::make_unique<SettingsImage>() };

    for (int i = 0; i < 2; ++i)
    {
        loadBuiltInImage (*images[i], BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
        images[i]->bank.multis[60].zones[0].bytes[50] = static_cast<uint8_t> (i + 1);
        images[i]->global.bytes[17] = static_cast<uint8_t> (i + 1);
    }

    for (long n = 0;; ++n)
    {
        if (! saveSettingsFile (*images[n % 2], target))
            return 1;

        if (n == 0)
            if (auto* f = std::fopen (started, "w"))
                std::fclose (f);
    }
}
