/*
 * Checks that PageBindings keeps each control with its byte offset, binds them all to one block
 * and unbinds them all with null. The bytes must read the same after each step.
 */
#include <gtest/gtest.h>

#include "pages/PageBindings.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"

#include <array>

TEST (PageBindings, BindsEveryControlToItsOffsetAndUnbindsThemAll)
{
    WritesToMemory<CustomComboBox> box;
    WritesToMemory<NumTextEditor> field;
    field.setSize (80, 24);

    PageBindings bindings;
    bindings.add (box, 3, "Box");
    bindings.add (field, 7, "Field");
    EXPECT_EQ (bindings.size(), 2u);
    EXPECT_EQ (bindings.highestOffset(), 7u);

    // Only offsets 3 and 7 are non-zero, so 42 and "99" can come only from each control's own
    // byte.
    std::array<uint8_t, 8> block { 0, 0, 0, 42, 0, 0, 0, 99 };
    const auto before = block;
    bindings.bindTo (block.data());
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (box.getValuePtr(), &block[3]);
    EXPECT_EQ (box.getSelectedItemIndex(), 42);
    EXPECT_EQ (field.getValuePtr(), &block[7]);
    EXPECT_EQ (field.getText(), "99");
    EXPECT_EQ (block, before);

    bindings.bindTo (nullptr);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (box.getValuePtr(), nullptr);
    EXPECT_EQ (field.getValuePtr(), nullptr);
    EXPECT_EQ (block, before);
}
