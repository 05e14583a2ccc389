/*
 * PageBindings keeps a list of entries, each a control with its byte offset and setting name. add
 * hands a new control the current writer at once, setWriter hands the new writer to all of them,
 * and bindTo points each control at its byte in a block.
 */
#include "pages/PageBindings.h"

#include <algorithm>

void PageBindings::add (CustomComboBox& box, size_t offset, const juce::String& what)
{
    add ({ &box, offset, what });
}

void PageBindings::add (NumTextEditor& field, size_t offset, const juce::String& what)
{
    add ({ &field, offset, what });
}

void PageBindings::add (Entry entry)
{
    // A control added after setWriter still gets the writer.
    handWriter (entry);
    entries.push_back (std::move (entry));
}

void PageBindings::setWriter (ImageWriter* writerToUse)
{
    writer = writerToUse;

    for (const auto& entry : entries)
        handWriter (entry);
}

void PageBindings::handWriter (const Entry& entry) const
{
    std::visit ([this, &entry] (auto* control) { control->setWriter (writer, entry.what); }, entry.control);
}

void PageBindings::bindTo (uint8_t* block) const
{
    for (const auto& entry : entries)
    {
        // Example: offset 20 binds the control to block + 20; a null block gives every control
        // null.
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
