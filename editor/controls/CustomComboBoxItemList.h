#pragma once

#include "controls/CustomComboBox.h"

// The drop-down list of a CustomComboBox: a scrolling list of the box's item
// texts, drawn dark, with the current choice marked.
class CustomComboBox::ItemList : public juce::Component,
                                 public CustomComboBox::listcallback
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
        CustomComboBox::listcallback* listener = nullptr;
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

    void rowClicked (int row) override;

    void paint (juce::Graphics& g) override;
    void focusLost (FocusChangeType cause) override;
    void resized() override;

    myListBox& getListBox() noexcept                { return listBox; }
    const SourceItemListboxContents& getContents() const noexcept { return contents; }

    menuCallback* owner = nullptr;

private:
    SourceItemListboxContents contents;
    myListBox listBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemList)
};
