#pragma once

#include "controls/CustomCheckButton.h"
#include "controls/SettingWriter.h"
#include "pages/ButtonFunctions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

// The function list of the Buttons page: one check tile per function, the
// stored function checked. A click on a tile stores that function in the
// bound byte, through the list's writer, and reports it through the outlets, which the page that holds
// the list sets. Message thread only.
class FuncListBox : public juce::Component
{
public:
    static constexpr int rowHeight = 24;

    struct Outlets
    {
        // The user chose a function; the bound function byte, nullptr while unbound.
        std::function<void (uint8_t* functionByte)> itemChosen;
    };

    Outlets outlets;

    void addItem (const juce::String& name);

    // Rebuilds the tiles from the names, all unchecked.
    void updateItems();

    // Binds the list to a function byte and checks its function (none for a
    // byte of 10 or more). Binding never writes.
    void setFunctionByte (uint8_t* byte);

    // What a chosen function is written through (nullptr: straight into the
    // byte) and the name of the setting. Binding keeps them.
    void setWriter (ImageWriter* writer, const juce::String& what);

    // Unchecks every tile and unbinds the list.
    void clearSelection();

    // The checked tile, -1 when none, and what the parameter means under it.
    int checkedItem() const noexcept                    { return checked; }
    ButtonFunctions::Parameter checkedParameter() const noexcept;

    uint8_t* getFunctionByte() const noexcept           { return functionByte; }
    int getNumItems() const noexcept                    { return itemButtons.size(); }
    CustomCheckButton& itemButton (int item)            { return *itemButtons[item]; }

    void resized() override;

private:
    void check (int item);
    void itemClicked (int item);

    int checked = -1;
    juce::OwnedArray<CustomCheckButton> itemButtons;
    juce::StringArray itemNames;
    uint8_t* functionByte = nullptr;
    SettingWriter settingWriter;
};
