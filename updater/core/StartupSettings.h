#pragma once

#include "core/HidDevice.h"
#include "core/IniConfig.h"
#include "core/UpdaterView.h"

namespace keyflash
{

// Applies the settings file at launch: the keyboard's vendor and product id
// in update mode, and the window title.
void LoadStartupSettings (const IniConfig& config, HidDevice& link, UpdaterView& view);

} // namespace keyflash
