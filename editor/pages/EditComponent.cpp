/*
 * Runs the Edit Mode panel. It decides from the selected multi whether the pages may be edited,
 * keeps the name field in step with the selected multi, sends a surface control to its page, and
 * holds one copied zone for pasting. showContent is the common step after a change: it applies the
 * editable state, shows the tab's page and repaints, so paint draws either the name caption or the
 * factory message. An editable state set before the hidden pages exist waits in pagesEditable
 * until hiddenPagesMade applies it.
 */
#include "pages/EditComponent.h"

#include "pages/PageArt.h"
#include "store/MultiName.h"

namespace
{
    // The only characters the name field accepts; addNameField adds the length limit.
    const char* const nameCharacters = "abcdefghjiklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-_ ";
    const juce::Colour factoryMessageColour { 200, 38, 48 };
}

EditComponent::EditComponent()
{
    showNotice = [] (const juce::String& title, const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message);
    };
}

void EditComponent::hiddenPagesMade()
{
    zonesPage().outlets.copyZone = [this] (uint8_t* zone) { copyZone (zone); };
    zonesPage().outlets.pasteZone = [this] (uint8_t* zone) { pasteZone (zone); };
    // Copy stays available on a read-only multi, so a factory zone can be copied into an editable
    // one.
    zonesPage().hideCopyWhenReadOnly = false;

    if (pagesEditable.has_value())
        setPagesEditable (*pagesEditable);
}

void EditComponent::setPagesEditable (bool editable)
{
    pagesEditable = editable;

    if (hiddenPagesExist())
    {
        zonesPage().setEditable (editable);
        buttonsPage().setEditable (editable);
    }
}

void EditComponent::finishFirstLayout()
{
    addNameField();
    showContent (true);
}

void EditComponent::addNameField()
{
    multiNameEditor.decimalMode = false;
    multiNameEditor.setFont (juce::Font (13.0f));
    multiNameEditor.setBackgroundImage (pageArt (BinaryData::TextEditorShort_png, BinaryData::TextEditorShort_pngSize));
    multiNameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::white.withAlpha ((juce::uint8) 0));
    multiNameEditor.setInputRestrictions ((int) MultiBlock::nameLength, nameCharacters);
    multiNameEditor.onFocusLost = [this] { commitName(); };
    multiNameEditor.setBounds (20, 180, 130, 20);
    addAndMakeVisible (multiNameEditor);
}

bool EditComponent::isEditable() const
{
    // Any selector index at or above MultiBank::factoryMultis counts as editable.
    return allowFactoryEdit || multiSelector.getSelectedItemIndex() >= MultiBank::factoryMultis;
}

void EditComponent::showContent (bool refresh)
{
    const bool editable = isEditable();
    setPagesEditable (editable);
    // The name field shows only for an editable multi, and paint draws its caption under the same
    // test.
    multiNameEditor.setVisible (editable);

    showPageOfFlags();

    if (refresh)
        refreshPageOfFlags();

    repaint();
}

void EditComponent::setMultiData (MultiBlock* multi)
{
    ModePanel::setMultiData (multi);

    if (multi != nullptr)
        multiNameEditor.setText (multiNameOf (*multi), true);
}

void EditComponent::selectorChanged (int index)
{
    // Only a real change of multi is reported, but the name is refreshed every time.
    if (index != currentMulti)
    {
        currentMulti = index;

        if (outlets.multiSelected != nullptr)
            outlets.multiSelected (index);
    }

    showNameOfCurrentMulti();
}

void EditComponent::showNameOfCurrentMulti()
{
    if (outlets.getMultiName == nullptr)
        return;

    // A null name leaves the field's text as it was.
    if (const auto* name = outlets.getMultiName())
        multiNameEditor.setText (nameFromBytes (name, MultiBlock::nameLength), true);
}

void EditComponent::commitName()
{
    if (outlets.setMultiName != nullptr)
        outlets.setMultiName (multiNameEditor.getText());

    updateMultiList();
}

void EditComponent::showControl (int controlId, int key)
{
    showGlobal = false;

    // Ids 33 to 38 select buttons 0 to 5 on the Buttons page, e.g. id 35 selects button 2; any
    // other id goes to the Zones page, and only id 39 passes its key.
    if (controlId >= 33 && controlId <= 38)
    {
        showButtons = true;
        updateTabImages();

        reportViewChanged (false, true, -1, -1);

        showContent (false);
        buttonsPage().selectButton (controlId - 33);
        return;
    }

    showButtons = false;
    updateTabImages();
    showContent (false);
    zonesPage().showControl (controlId, controlId == 39 ? key : 0);
}

void EditComponent::copyZone (uint8_t* zone)
{
    if (zone == nullptr)
        return;

    // Copies all ZoneBlock::size bytes and replaces any earlier copy.
    clipboard = std::make_unique<std::vector<uint8_t>> (zone, zone + ZoneBlock::size);
    showNotice ("Copy", "This zone is copied.");
}

void EditComponent::pasteZone (uint8_t* zone)
{
    if (zone == nullptr)
        return;

    if (clipboard == nullptr)
    {
        showNotice ("Paste", "Please use 'Copy Zone' first.");
        return;
    }

    // The target keeps the number of the multi it belongs to; the whole zone is one step.
    (*clipboard)[BlockHeader::slot] = zone[BlockHeader::slot];
    // The stored copy now carries this target's slot byte; each paste sets the slot again first,
    // so later targets keep their own.
    writeBytes (imageWriter, zone, clipboard->data(), clipboard->size(), "Paste Zone");

    // Re-binds the pages so they show the pasted bytes.
    showContent (true);
    showNotice ("Paste", "This zone is updated.");
}

bool EditComponent::showsFactoryMessage() const
{
    return ! isEditable() && ! showGlobal;
}

void EditComponent::paint (juce::Graphics& g)
{
    g.setFont (13.0f);

    if (isEditable())
    {
        g.setColour (juce::Colours::white);
        g.drawText ("Multi Name:", juce::Rectangle<int> (25, 160, 110, 20), juce::Justification::centredLeft, false);
    }
    else if (showsFactoryMessage())
    {
        g.setColour (factoryMessageColour);
        g.drawText ("Factory Multis 1-8 can not be edited.", juce::Rectangle<int> (190, 345, 500, 20), juce::Justification::centredLeft, false);
    }
}
