/*
 * Builds one ControllerGroupControls per table row and places their parts: labels and selectors on
 * the page, row controls on entryPanel, whose enabled state is the page's editable state.
 */
#include "pages/ControllerPageContent.h"

ControllerPageContent::ControllerPageContent (const ControllerGroups::Group* table, size_t count)
{
    for (size_t g = 0; g < count; ++g)
        groups.push_back (std::make_unique<ControllerGroupControls> (table[g]));

    for (auto& controls : groups)
        controls->addLabelsTo (*this);

    // The panel covers the page but takes only the clicks its controls take:
    // the labels beneath it keep theirs.
    addAndMakeVisible (entryPanel);
    entryPanel.setInterceptsMouseClicks (false, true);
}

void ControllerPageContent::addComboBoxs()
{
    for (auto& controls : groups)
        controls->addSelectorTo (*this);
}

void ControllerPageContent::addcontrolList()
{
    for (auto& controls : groups)
        controls->addRowControlsTo (entryPanel);
}

void ControllerPageContent::setImageWriter (ImageWriter* writer)
{
    for (auto& controls : groups)
        controls->setImageWriter (writer);
}

void ControllerPageContent::setEditable (bool shouldBeEditable)
{
    // Disabling the panel disables every row control inside it, while the selectors, which sit on
    // the page, stay enabled.
    entryPanel.setEnabled (shouldBeEditable);

    // A list left open would still take a choice.
    if (! shouldBeEditable)
        for (auto& controls : groups)
            controls->closeRowLists();
}

void ControllerPageContent::resized()
{
    entryPanel.setBounds (getLocalBounds());
}

void ControllerPageContent::bindGroup (int g, int entry)
{
    if (zoneData != nullptr && g >= 0 && g < groupCount())
        groups[(size_t) g]->bindEntry (zoneData, entry);
}

void ControllerPageContent::unbindGroups()
{
    // A null zone clears each group's row bindings and limit pointers but leaves each selector's
    // choice.
    for (auto& controls : groups)
        controls->bindEntry (nullptr, -1);
}
