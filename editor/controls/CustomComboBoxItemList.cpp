/*
 * Implements the drop-down list that a CustomComboBox shows: a ListBox over a model holding the
 * item texts. A clicked row goes from the model to rowClicked and then to outlets.rowChosen, which
 * the box sets; Escape goes to outlets.dismissed. The list hides itself when it or its list box
 * loses focus. resized attaches the model and the list box, so nothing shows before the first
 * layout.
 */
#include "controls/CustomComboBoxItemList.h"

#include "controls/Palette.h"

#include <cmath>

namespace
{
    constexpr int horizontalStep = 20;   // the list box's own
}

int CustomComboBox::ItemList::SourceItemListboxContents::getNumRows()
{
    return items.size();
}

void CustomComboBox::ItemList::SourceItemListboxContents::paintListBoxItem (int row, juce::Graphics& g,
                                                                              int width, int height, bool)
{
    // The highlight follows selectedRow, set by a click, not the selection flag the list box
    // passes in.
    const bool chosen = row == selectedRow;

    g.setColour (chosen ? Palette::darkTile : Palette::tile);
    g.fillRect (0, 0, width, height);

    g.setColour (Palette::outline);
    g.drawRect (0, 0, width, height, 1);

    g.setColour (chosen ? Palette::amber : Palette::lightText);
    g.setFont (13.0f);

    // Skips text for a row outside the items.
    if (row >= 0 && row < items.size())
        g.drawText (items[row], juce::Rectangle<int> (6, 0, width, height), juce::Justification::centredLeft, true);
}

void CustomComboBox::ItemList::SourceItemListboxContents::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // Recorded so that the clicked row paints highlighted.
    selectedRow = row;

    if (rowClicked != nullptr)
        rowClicked (row);
}

void CustomComboBox::ItemList::myListBox::focusLost (FocusChangeType cause)
{
    // When the inner list box loses focus, the enclosing ItemList hides as well.
    if (auto* list = findParentComponentOfClass<CustomComboBox::ItemList>())
        list->setVisible (false);

    juce::ListBox::focusLost (cause);
}

CustomComboBox::ItemList::ItemList()
{
    // The model reports clicks to the list through this callback.
    contents.rowClicked = [this] (int row) { rowClicked (row); };
}

CustomComboBox::ItemList::~ItemList()
{
    // Detaches the look-and-feel that the combo box set on the list.
    setLookAndFeel (nullptr);
}

void CustomComboBox::ItemList::setItems (const juce::StringArray& texts)
{
    contents.items = texts;
    // updateContent makes the list box ask for the row count again and repaint.
    listBox.updateContent();
}

void CustomComboBox::ItemList::scrollToFraction (double fraction)
{
    auto* viewport = listBox.getViewport();
    const int rowHeight = listBox.getRowHeight();
    const int contentHeight = contents.items.size() * rowHeight;
    // Example: 128 rows of 20 pixels in a 220-high view give 2560 of content, 2340 of it
    // scrollable; fraction 0.5 asks for 1280, which is within range.
    const int scrollable = juce::jmax (0, contentHeight - viewport->getMaximumVisibleHeight());

    int position = 0;

    // Empty lists and non-finite fractions scroll to the top.
    if (! contents.items.isEmpty() && std::isfinite (fraction))
        position = juce::jlimit (0, scrollable, (int) ((double) contentHeight * fraction));

    viewport->setViewPosition (viewport->getViewPositionX(), position);
    // A single scroll step moves one row vertically.
    viewport->setSingleStepSizes (horizontalStep, rowHeight);
}

void CustomComboBox::ItemList::rowClicked (int row)
{
    // Negative rows choose nothing.
    if (row >= 0 && outlets.rowChosen != nullptr)
        outlets.rowChosen (row);
}

void CustomComboBox::ItemList::paint (juce::Graphics& g)
{
    g.setColour (Palette::outline);
    // A one-pixel rule in the bottom row, which the list box leaves free.
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
}

void CustomComboBox::ItemList::focusLost (FocusChangeType cause)
{
    setVisible (false);
    juce::Component::focusLost (cause);
}

bool CustomComboBox::ItemList::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    // Without a dismissed handler, the list only hides itself.
    if (outlets.dismissed != nullptr)
        outlets.dismissed();
    else
        setVisible (false);

    return true;
}

void CustomComboBox::ItemList::resized()
{
    // The model and child are set on every resize; the first setBounds from openNewList is what
    // attaches them.
    listBox.setModel (&contents);
    listBox.setBounds (0, 0, getWidth(), getHeight() - 1);
    addAndMakeVisible (listBox);
    repaint();
}
