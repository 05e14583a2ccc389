/*
 * Shows the function names as a column of check tiles, at most one of them checked, bound to one
 * function byte. Binding checks the stored value; a click writes the tile's index into the byte
 * and reports the choice.
 */
#include "pages/FuncListBox.h"

void FuncListBox::addItem (const juce::String& name)
{
    itemNames.add (name);
}

void FuncListBox::updateItems()
{
    // Rebuilding drops the old tiles, so no tile shows the bound function until the next
    // setFunctionByte.
    itemButtons.clear();
    checked = -1;

    for (int item = 0; item < itemNames.size(); ++item)
    {
        auto* button = itemButtons.add (std::make_unique<CustomCheckButton>());
        button->setText (itemNames[item]);
        button->setChecked (false);
        button->onClick = [this, item] { itemClicked (item); };
        addAndMakeVisible (button);
    }

    resized();
}

void FuncListBox::resized()
{
    // Tile i sits at y = 24 * i across the full width, e.g. tile 3 at y 72.
    for (int item = 0; item < itemButtons.size(); ++item)
        itemButtons[item]->setBounds (0, rowHeight * item, getWidth(), rowHeight);
}

void FuncListBox::setFunctionByte (uint8_t* byte)
{
    functionByte = byte;
    check (byte != nullptr && *byte < itemButtons.size() ? *byte : -1);
}

void FuncListBox::setWriter (ImageWriter* writer, const juce::String& what)
{
    settingWriter = { writer, what };
}

void FuncListBox::clearSelection()
{
    check (-1);
    functionByte = nullptr;
}

ButtonFunctions::Parameter FuncListBox::checkedParameter() const noexcept
{
    return ButtonFunctions::parameterOf (checked);
}

void FuncListBox::check (int item)
{
    checked = item;

    for (int i = 0; i < itemButtons.size(); ++i)
        if (itemButtons[i]->isChecked() != (i == item))
            itemButtons[i]->setChecked (i == item);
}

void FuncListBox::itemClicked (int item)
{
    // A disabled list is read-only: nothing a click could bring in writes.
    if (! isEnabled())
        return;

    check (item);

    // The tile's index is the stored value. While unbound nothing is written, but the choice is
    // still reported.
    if (functionByte != nullptr)
        settingWriter.write (functionByte, static_cast<uint8_t> (item));

    if (outlets.itemChosen != nullptr)
        outlets.itemChosen (functionByte);
}
