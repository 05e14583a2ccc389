#pragma once

// Keyflash's window logic on hidapi, as the guest tests of update mode drive it.
#include "core/HidapiTransport.h"
#include "core/UpdateController.h"
#include "support/updater/RecordingUpdaterView.h"
#include "support/updater/UpdateFileBuilder.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hidapi_updater
{
using namespace std::chrono_literals;

class NoPause final : public keyflash::Sleeper
{
public:
    void sleepFor (std::chrono::milliseconds) override {}
};

// A small "A1" update file around the image.
inline std::vector<std::uint8_t> updateFile (const std::vector<std::uint8_t>& image)
{
    return UpdateFileBuilder().keys ("Mode", "Shift").pack ({ "A1", a1Settings (0x100000, 0, 64), image }).build();
}

// The window's logic with a file of its own in the given folder.
struct Updater
{
    explicit Updater (std::string fileFolder)
        : folder (std::move (fileFolder)), controller (view, link, sleeper, keyflash::UpdaterTiming { 3000ms, 0ms, {} })
    {
        controller.launch (keyflash::IniConfig());
    }

    void open (const std::vector<std::uint8_t>& bytes)
    {
        const auto path = folder + "/update.dat";
        writeFileBytes (path, bytes);
        controller.openPath (path);
    }

    std::string folder;
    keyflash::HidapiTransport transport;
    keyflash::HidDevice link { transport, 3000ms };
    NoPause sleeper;
    RecordingUpdaterView view;
    keyflash::UpdateController controller;
};
}
