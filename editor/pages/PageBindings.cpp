#include "pages/PageBindings.h"

#include <algorithm>

void PageBindings::add (CustomComboBox& box, size_t offset)
{
    entries.push_back ({ &box, offset });
}

void PageBindings::add (NumTextEditor& field, size_t offset)
{
    entries.push_back ({ &field, offset });
}

void PageBindings::bindTo (uint8_t* block) const
{
    for (const auto& entry : entries)
    {
        auto* byte = block != nullptr ? block + entry.offset : nullptr;
        std::visit ([byte] (auto* control) { control->setValuePtr (byte); }, entry.control);
    }
}

size_t PageBindings::highestOffset() const noexcept
{
    size_t highest = 0;

    for (const auto& entry : entries)
        highest = std::max (highest, entry.offset);

    return highest;
}
