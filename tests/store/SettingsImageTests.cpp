#include <gtest/gtest.h>

#include "store/SettingsImage.h"

TEST (SettingsImage, NewImageIsZeroWithCount128)
{
    auto image = std::make_unique<SettingsImage>();
    EXPECT_EQ (multiCount (image->bank), 128);
    EXPECT_EQ (byteSum (*image), 0);
}
