#include "core/IniConfig.h"
#include "core/UpdaterTexts.h"

#include <gtest/gtest.h>

#include <string>

using namespace keyflash;

// The window's title names the program's version, set once in the build.
TEST (DefaultCaption, NamesTheProgramsVersion)
{
    EXPECT_EQ (std::string (texts::defaultCaption), std::string ("Varnholt QZ61 Firmware Update V") + KEYFLASH_VERSION);
}

TEST (DefaultCaption, TheShippedSettingsFileHasTheSameTitle)
{
    const auto config = IniConfig::fromFile (KEYFLASH_SHIPPED_CONFIG);

    EXPECT_EQ (config.getValueByKey ("IDS_STRING_CAPTION", "none"), texts::defaultCaption);
}
