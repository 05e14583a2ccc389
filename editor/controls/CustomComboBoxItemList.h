#pragma once

#include "controls/CustomComboBox.h"

#include <functional>

// The drop-down list of a CustomComboBox: a scrolling list of the box's item
// texts, drawn dark, with the current choice marked. Owned by its box, which
// sets the outlets. Message thread only.
class CustomComboBox::ItemList : public juce::Component
{
public:
    // The list's model: the row texts and the row drawn as the current choice.
    class SourceItemListboxContents : public juce::ListBoxModel
    {
    public:
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool) override;
        void listBoxItemClicked (int row, const juce::MouseEvent&) override;

        juce::StringArray items;
        int selectedRow = -1;
        // A row was clicked.
        std::function<void (int row)> rowClicked;
    };

    // The scrolling list; it closes the drop-down list when it loses the focus.
    class myListBox : public juce::ListBox
    {
    public:
        myListBox() : juce::ListBox ({}, nullptr) {}
        void focusLost (FocusChangeType cause) override;
    };

    ItemList();
    ~ItemList() override;

    void setItems (const juce::StringArray& texts);
    void setSelectedRow (int row) noexcept          { contents.selectedRow = row; }
    int getSelectedRow() const noexcept             { return contents.selectedRow; }

    // Scrolls to that fraction of the list's total height, as far as it can
    // scroll; an empty list stays at the top.
    void scrollToFraction (double fraction);

    // A row clicked: reported unless it is no row.
    void rowClicked (int row);

    void paint (juce::Graphics& g) override;
    void focusLost (FocusChangeType cause) override;
    // Escape, from the list or its scrolling list box, closes it.
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    myListBox& getListBox() noexcept                { return listBox; }
    const SourceItemListboxContents& getContents() const noexcept { return contents; }

    // What the list tells its box.
    struct Outlets
    {
        // The user chose a row.
        std::function<void (int row)> rowChosen;
        // The user let the list go without a choice (Escape).
        std::function<void()> dismissed;
    };

    Outlets outlets;

private:
    SourceItemListboxContents contents;
    myListBox listBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemList)
};
