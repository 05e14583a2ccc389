#pragma once

#include "store/SettingsImage.h"

// After a factory-multi file is loaded: the user multis 9 to 128 become
// copies of multi 1 named "Multi 009" to "Multi 128", and the global block's
// bytes from 24 on are cleared.
void rebuildFromFirstMulti (SettingsImage& image);
