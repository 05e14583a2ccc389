#pragma once

#include "controls/CustomComboBox.h"
#include "controls/NumTextEditor.h"

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

// The controls of a page, the offsets of their bytes in the block the page
// shows and the names of their settings; one binder walks them whenever the
// page shows another block, and hands each control the one writer the
// page's edits go through. Message thread only.
class PageBindings
{
public:
    // what: the setting's name for the user ("Transposition").
    void add (CustomComboBox& box, size_t offset, const juce::String& what);
    void add (NumTextEditor& field, size_t offset, const juce::String& what);

    // Every control writes through writer from now on (nullptr: straight
    // into its byte), under its setting's name.
    void setWriter (ImageWriter* writer);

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
        juce::String what;
    };

    void add (Entry entry);
    // The writer and the entry's name to its control.
    void handWriter (const Entry& entry) const;

    std::vector<Entry> entries;
    ImageWriter* writer = nullptr;
};
