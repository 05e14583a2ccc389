#pragma once

#include "controls/NumTextEditor.h"
#include "pages/ModePanel.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The Edit Mode panel: the multi name field, the factory lock (multis 1 to 8
// read-only unless allowFactoryEdit) and the zone clipboard.
class EditComponent : public ModePanel
{
public:
    EditComponent();

    // Applies the factory lock to the multi shown, shows the page of the tabs
    // and, with refresh, re-binds it.
    void showContent (bool refresh);

    // Opens the page and entry that configure a surface control (controlId; key for id 39).
    void showControl (int controlId, int key);

    // The zone editor's Copy Zone and Paste Zone, on the zone shown; a paste
    // writes the whole zone through the panel's writer as one step.
    void copyZone (uint8_t* zone);
    void pasteZone (uint8_t* zone);

    // Forgets the copied zone, as after a load.
    void clearClipboard()                           { clipboard.reset(); }
    bool hasClipboard() const noexcept              { return clipboard != nullptr; }

    bool isEditable() const;
    // "Factory Multis 1-8 can not be edited." shows on the Buttons and Zones tabs of a locked multi.
    bool showsFactoryMessage() const;
    NumTextEditor& getNameField() noexcept          { return multiNameEditor; }

    void paint (juce::Graphics& g) override;

    // Set in develop mode only: the factory multis may be edited too.
    bool allowFactoryEdit = false;

    // Shows the Copy and Paste results; the framework's message box unless replaced.
    std::function<void (const juce::String& title, const juce::String& message)> showNotice;

private:
    void showContentAfterTabPress() override        { showContent (true); }
    void selectorChanged (int index) override;
    void setMultiData (MultiBlock* multi) override;
    void finishFirstLayout() override;
    void hiddenPagesMade() override;
    // Kept for the hidden pages, which may be made later.
    void setPagesEditable (bool editable);
    void addNameField();
    void commitName();
    void showNameOfCurrentMulti();

    NumTextEditor multiNameEditor;
    std::unique_ptr<std::vector<uint8_t>> clipboard;
    std::optional<bool> pagesEditable;
};
