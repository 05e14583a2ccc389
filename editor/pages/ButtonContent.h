#pragma once

#include "controls/CustomComboBox.h"
#include "controls/CustomImageButton.h"
#include "controls/NumTextEditor.h"
#include "pages/ButtonFunctions.h"
#include "pages/FuncListBox.h"
#include "pages/MyComponent.h"
#include "store/SettingsImage.h"

#include <cstdint>

// The Buttons page: the six programmable buttons of the multi shown as a
// selector, the function of the selected one and, for the functions that
// take one, its parameter (a multi, a virtual switch or a set of zones).
// Every control edits the button's two bytes in the multi block in place,
// through the page's writer; a read-only page can still be browsed button
// by button. Message thread only.
class ButtonContent : public MyComponent
{
public:
    static constexpr int zoneCount = MultiBlock::zoneCount;

    ButtonContent();
    ~ButtonContent() override;

    // Shows another multi (nullptr: none) and opens it on "P1".
    void setMultiData (MultiBlock* multi);

    // What every control writes through (nullptr: straight into the bytes).
    void setImageWriter (ImageWriter* writer);

    // Shows the multi again from its bytes, with "P1" selected; nothing
    // without a multi.
    void updateContent();

    // Selects a button (0 to 5 for "P1", "P2", "P3", "P4", "-", "+"), or
    // with -1 the one the mouse is pressing, and shows its function and
    // parameter. Nothing without a multi.
    void selectButton (int button);

    // Binds the function list and the parameter control to the button's
    // bytes; returns its function byte.
    uint8_t* bindButton (int button);

    // The function list reports the user's choice of a function.
    void itemChosen (uint8_t* functionByte);

    // Read-only disables the function list and the parameter controls; the
    // button selectors stay usable.
    void setEditable (bool shouldBeEditable);
    bool isEditable() const noexcept                     { return editable; }

    int getSelectedButton() const noexcept               { return selectedButton; }
    CustomImageButton& buttonSelector (int button)       { return *buttonSelectors[button]; }
    juce::ToggleButton& zoneToggle (int zone)            { return *zoneToggles[zone]; }
    CustomComboBox& getMultiChoice() noexcept            { return multiChoice; }
    CustomComboBox& getSwitchChoice() noexcept           { return switchChoice; }
    FuncListBox& getFunctionList() noexcept              { return functionList; }
    NumTextEditor& getFunctionHeader() noexcept          { return functionHeader; }

    void paint (juce::Graphics& g) override;

private:
    void addButtons();
    void addZoneToggles();
    void addParameterBoxes();
    void addFunctionList();

    // Shows the control of this parameter kind bound to the parameter byte,
    // and hides and unbinds the others.
    void showParameter (ButtonFunctions::Parameter kind, uint8_t* parameter);
    void showZoneToggles (uint8_t* parameter);
    void hideZoneToggles();

    // A zone's toggle edits only on an editable page and for a zone that is not Off.
    bool zoneToggleEditable (int zone) const noexcept;
    void updateZoneToggleEnablement();
    void zoneToggleClicked();

    bool editable = true;
    MultiBlock* multiData = nullptr;
    juce::OwnedArray<CustomImageButton> buttonSelectors;
    juce::OwnedArray<juce::ToggleButton> zoneToggles;
    CustomComboBox multiChoice;
    CustomComboBox switchChoice;
    NumTextEditor functionHeader;
    FuncListBox functionList;
    uint8_t* zoneParam = nullptr;
    ImageWriter* imageWriter = nullptr;
    int selectedButton = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonContent)
};
