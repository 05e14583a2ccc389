#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/SettingWriter.h"
#include "controls/mylookfeel.h"

#include <atomic>
#include <cstdint>
#include <memory>

// A selector bound to one byte of the settings image. Binding only shows the
// byte; the user's choice writes it at once, through its writer, as one step
// under the setting's name. A click opens the box's own
// drop-down list on the nearest ItemListHost instead of the framework's popup menu.
class CustomComboBox : public juce::ComboBox
{
public:
    class ItemList;

    CustomComboBox();
    ~CustomComboBox() override;

    // Binds the box to a byte (nullptr unbinds it) and shows its value: the
    // item that stands for it, or none when no item does. The change handler
    // then runs once, asynchronously, and writes nothing.
    virtual void setValuePtr (uint8_t* byte);

    // Stores the value's low eight bits in the bound byte; nothing when the
    // value is negative or no byte is bound.
    virtual void writeValue (int value);

    // What the box writes through (nullptr: straight into the byte) and the
    // name of its setting. Binding keeps them.
    void setWriter (ImageWriter* writer, const juce::String& what);
    const SettingWriter& getWriter() const noexcept  { return settingWriter; }

    // Selects an item as the user's choice: the change handler that follows
    // writes it. A list row chosen comes here.
    void chooseItemIndex (int index);
    // A row chosen in the drop-down list, which closes it.
    void rowChosen (int row);

    // Whether the selection shown is one the user chose since the last
    // binding, rather than the bound byte's own value. Change handlers write
    // only then.
    bool isUserChoice() const noexcept               { return userChoice; }

    void setLinkedPtrs (uint8_t* upper, uint8_t* lower) noexcept;
    void setValueOffset (int offset) noexcept      { valueOffset = offset; }
    void setIndexMode (bool shouldUseIndex) noexcept { indexMode = shouldUseIndex; }

    bool isListShown() const noexcept;

    // Hides the drop-down list, if it is open; chooses nothing.
    void closeItemList();
    ItemList* getItemList() const noexcept           { return itemList.get(); }

    uint8_t* getValuePtr() const noexcept            { return valuePtr; }
    uint8_t* getUpperLimitPtr() const noexcept       { return upperLimitPtr; }
    uint8_t* getLowerLimitPtr() const noexcept       { return lowerLimitPtr; }
    int getValueOffset() const noexcept              { return valueOffset; }
    bool isIndexMode() const noexcept                { return indexMode; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void paint (juce::Graphics& g) override;
    // No key changes the selection or opens the list; Escape closes an open
    // list, choosing nothing.
    bool keyPressed (const juce::KeyPress& key) override;
    void focusLost (FocusChangeType cause) override;
    void enablementChanged() override;

    // Cleared by every click on the enabled box; its owner writes it from
    // other threads too.
    std::atomic<bool>* clickFlag = nullptr;

protected:
    bool indexMode = true;
    uint8_t* valuePtr = nullptr;
    uint8_t* upperLimitPtr = nullptr;
    uint8_t* lowerLimitPtr = nullptr;
    int valueOffset = 0;
    SettingWriter settingWriter;

    // Forgets the user's choice, clears the selection (asynchronous
    // notification) and stores the byte pointer; what bindings start with.
    void bind (uint8_t* byte);

    // Selects the item that stands for the byte, with an asynchronous notification.
    void showBoundValue (int value);
    void writeBackSelection();

private:
    bool userChoice = false;

    void openNewList();
    juce::StringArray itemTexts() const;

    mylookfeel lookAndFeel;
    std::unique_ptr<ItemList> itemList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomComboBox)
};
