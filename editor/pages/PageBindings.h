#pragma once

#include "controls/CustomComboBox.h"
#include "controls/NumTextEditor.h"

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

// The controls of a page and the offsets of their bytes in the block the page
// shows; one binder walks them whenever the page shows another block.
class PageBindings
{
public:
    void add (CustomComboBox& box, size_t offset);
    void add (NumTextEditor& field, size_t offset);

    // Binds every control to block + its offset; unbinds them all when block is null.
    void bindTo (uint8_t* block) const;

    // The offset furthest into the block: the bound bytes are those up to it.
    size_t highestOffset() const noexcept;
    size_t size() const noexcept        { return entries.size(); }

private:
    struct Entry
    {
        std::variant<CustomComboBox*, NumTextEditor*> control;
        size_t offset;
    };

    std::vector<Entry> entries;
};
