#pragma once

#include "store/SettingsImage.h"

// True when the two images differ in any byte that a settings file would
// hold, after recomputing the block checksums of both: an edit shows even
// when it leaves the byte sum equal, a stale checksum alone does not.
bool settingsDiffer (const SettingsImage& current, const SettingsImage& clean);
