/*
 * Checks that makeHeldSettingsImage yields an image identical to a value-initialised
 * SettingsImage. It also checks that loading the built-in bytes and whole-image copy assignment
 * leave it byte-identical to an ordinary image given the same treatment.
 */
#include <gtest/gtest.h>

#include "store/ImageMemory.h"
#include "store/SettingsFiles.h"
#include "resources/EmbeddedResources.h"

#include <cstring>
#include <memory>

// A held image starts as a freshly made one does, and takes a whole image.
TEST (HeldSettingsImage, StartsZeroFilledWithEveryMultiAndHoldsAWholeImage)
{
    auto held = makeHeldSettingsImage();
    ASSERT_NE (held, nullptr);

    const auto fresh = std::make_unique<SettingsImage>();
    EXPECT_EQ (std::memcmp (held.get(), fresh.get(), sizeof (SettingsImage)), 0);
    // The bank count starts at capacity, not at zero.
    EXPECT_EQ (held->bank.count, MultiBank::capacity);


    loadBuiltInImage (*held, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
    loadBuiltInImage (*fresh, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
    EXPECT_EQ (std::memcmp (held.get(), fresh.get(), sizeof (SettingsImage)), 0);

    auto copy = makeHeldSettingsImage();
    *copy = *held;
    EXPECT_EQ (std::memcmp (copy.get(), held.get(), sizeof (SettingsImage)), 0);
}
