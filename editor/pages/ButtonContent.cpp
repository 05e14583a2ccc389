/*
 * Builds the Buttons page and keeps its controls bound to the selected button's bytes in the
 * current multi. selectButton marks one selector and calls bindButton. bindButton points the
 * function list at the function byte and then calls showParameter, which shows only the control
 * matching that function's parameter kind. The zone toggles rebuild a mask that is written through
 * the page's writer. setMultiData and setEditable reset the selection and the enablement that
 * these paths depend on.
 */
#include "pages/ButtonContent.h"

#include "controls/CustomComboBoxItemList.h"
#include "pages/ProgrammableButtons.h"
#include "pages/ZoneStateLights.h"
#include "resources/EmbeddedResources.h"

namespace
{
    using ButtonFunctions::Parameter;

    constexpr int multiItems = 128;
    constexpr int switchItems = 9;
    const juce::Colour buttonTextColour { 200, 200, 200 };

    // The names of the settings the page edits, for the user.
    const char* const functionSetting = "Button Function";
    const char* const multiSetting = "Button Multi";
    const char* const switchSetting = "Button Virtual Switch";
    const char* const zonesSetting = "Button Zones";

    // Selected buttons use the "on" art and the others use the "off" art.
    juce::Image buttonArt (bool selected)
    {
        return selected ? juce::ImageCache::getFromMemory (BinaryData::buttonon_png, BinaryData::buttonon_pngSize)
                        : juce::ImageCache::getFromMemory (BinaryData::buttonoff_png, BinaryData::buttonoff_pngSize);
    }

    // Item ids start at 1 and match the number shown, because JUCE reserves id 0 for no selection.
    void fillItems (CustomComboBox& box, const char* prefix, int count)
    {
        box.clear (juce::dontSendNotification);

        for (int n = 1; n <= count; ++n)
            box.addItem (prefix + juce::String (n), n);
    }

}

ButtonContent::ButtonContent()
{
    // The zone toggles and the parameter boxes are added hidden; only the buttons and the function
    // list show at first.
    addButtons();
    addZoneToggles();
    addParameterBoxes();
    addFunctionList();
}

ButtonContent::~ButtonContent() = default;

void ButtonContent::addButtons()
{
    for (int b = 0; b < ProgrammableButtons::count; ++b)
    {
        const auto& row = ProgrammableButtons::buttons[(size_t) b];
        // The button's id is its index, which selectButton(-1) reads back from the pressed
        // selector.
        auto* button = buttonSelectors.add (std::make_unique<CustomImageButton> (b));
        button->setImages (buttonArt (false), juce::Image());
        button->setText (row.text);
        button->setFontHeight (13.0f);
        button->setTextColour (buttonTextColour);
        button->setBounds (row.x, row.y, ProgrammableButtons::width, ProgrammableButtons::height);
        // Selects on mouse press, not on release.
        button->onDown = [this, b] { selectButton (b); };
        addAndMakeVisible (button);
    }
}

void ButtonContent::addZoneToggles()
{
    for (int z = 0; z < zoneCount; ++z)
    {
        auto* toggle = zoneToggles.add (std::make_unique<juce::ToggleButton> ("Zone " + juce::String (z + 1)));
        // The toggles sit in one row at 100-pixel steps, starting at x 500.
        toggle->setBounds (500 + 100 * z, 240, 100, 24);
        // Only a click edits: the framework also reports hovering as a state change.
        toggle->onClick = [this] { zoneToggleClicked(); };
        // Hidden until a zone-mask parameter is shown.
        addChildComponent (toggle);
    }
}

void ButtonContent::addParameterBoxes()
{
    fillItems (multiChoice, "Multi ", multiItems);
    fillItems (switchChoice, "Virtual Switch ", switchItems);

    for (auto* box : { &multiChoice, &switchChoice })
    {
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
        box->setJustificationType (juce::Justification::centred);
        addChildComponent (box);
    }

    multiChoice.setBounds (520, 48, 200, 24);
    switchChoice.setBounds (520, 216, 200, 24);
}

void ButtonContent::addFunctionList()
{
    functionHeader.setBounds (280, 24, 200, 24);
    functionHeader.setReadOnly (true);
    functionHeader.setFont (juce::Font (15.0f));
    functionHeader.setText ("Function", false);
    addAndMakeVisible (functionHeader);

    for (const auto& function : ButtonFunctions::functions)
        functionList.addItem (function.name);

    // Tall enough to show all ten functions without scrolling.
    functionList.setBounds (280, 48, 200, FuncListBox::rowHeight * ButtonFunctions::count);
    // The list reports the function byte it wrote, which itemChosen uses to find the parameter.
    functionList.outlets.itemChosen = [this] (uint8_t* functionByte) { itemChosen (functionByte); };
    functionList.updateItems();
    addAndMakeVisible (functionList);
}

void ButtonContent::setImageWriter (ImageWriter* writer)
{
    imageWriter = writer;
    // Each control gets the writer and the setting name the user sees for its edits.
    functionList.setWriter (writer, functionSetting);
    multiChoice.setWriter (writer, multiSetting);
    switchChoice.setWriter (writer, switchSetting);
}

void ButtonContent::setMultiData (MultiBlock* multi)
{
    multiData = multi;
    // Clears the selection and dims every button. With nullptr nothing is selected again and the
    // parameter controls stay hidden; otherwise updateContent selects "P1".
    selectedButton = -1;

    for (auto* button : buttonSelectors)
    {
        button->setImages (buttonArt (false), juce::Image());
        button->dimText = true;
    }

    showParameter (Parameter::none, nullptr);
    functionList.clearSelection();
    updateContent();
}

void ButtonContent::updateContent()
{
    if (multiData == nullptr)
        return;

    // Zone states come from the new multi, so the toggle enablement is refreshed before binding.
    updateZoneToggleEnablement();
    selectButton (0);
}

void ButtonContent::selectButton (int button)
{
    if (multiData == nullptr)
        return;

    if (button < 0)
    {
        // For -1, takes the pressed selector's id; if no selector is pressed, the check below
        // returns.
        for (auto* selector : buttonSelectors)
            if (selector->isMouseButtonDown())
                button = selector->getId();
    }

    if (button < 0 || button >= ProgrammableButtons::count)
        return;

    selectedButton = button;

    for (int i = 0; i < ProgrammableButtons::count; ++i)
    {
        // Redraws all selectors, so only the chosen one has the "on" art and undimmed text.
        auto* selector = buttonSelectors[i];
        selector->setImages (buttonArt (i == button), juce::Image());
        selector->dimText = i != button;
        selector->repaint();
    }

    bindButton (button);
}

uint8_t* ButtonContent::bindButton (int button)
{
    if (multiData == nullptr || button < 0 || button >= ProgrammableButtons::count)
        return nullptr;

    const auto& row = ProgrammableButtons::buttons[(size_t) button];
    auto* bytes = multiBytes (multiData);
    auto* function = bytes + row.functionOffset;

    functionList.setFunctionByte (function);
    // The list is bound to this button's function byte first, so checkedParameter reflects this
    // button's function.
    showParameter (functionList.checkedParameter(), bytes + row.parameterOffset);
    return function;
}

void ButtonContent::itemChosen (uint8_t* functionByte)
{
    // A null byte from the list changes nothing.
    if (functionByte == nullptr)
        return;

    // The parameter keeps its byte and is read with the new function's meaning.
    showParameter (ButtonFunctions::parameterOf (*functionByte), functionByte + 1);
}

void ButtonContent::showParameter (Parameter kind, uint8_t* parameter)
{
    const std::pair<Parameter, CustomComboBox*> boxes[] = { { Parameter::multi, &multiChoice },
                                                            { Parameter::virtualSwitch, &switchChoice } };

    for (const auto& [boxKind, box] : boxes)
    {
        // A box is shown only for its own kind and when there is a byte; every other box is
        // unbound and its list closed.
        const bool shown = parameter != nullptr && kind == boxKind;
        box->setValuePtr (shown ? parameter : nullptr);
        box->setVisible (shown);

        if (! shown)
            box->closeItemList();
    }

    // The zone toggles are handled apart from the boxes because they edit the byte as a bit mask.
    if (parameter != nullptr && kind == Parameter::zoneMask)
        showZoneToggles (parameter);
    else
        hideZoneToggles();
}

void ButtonContent::showZoneToggles (uint8_t* parameter)
{
    zoneParam = parameter;

    for (int z = 0; z < zoneCount; ++z)
    {
        auto* toggle = zoneToggles[z];
        // Bit z drives toggle z: a mask of 0x05 checks zones 1 and 3.
        toggle->setToggleState ((*parameter >> z) & 1, juce::dontSendNotification);
        // A disabled toggle still shows its zone's bit.
        toggle->setEnabled (zoneToggleEditable (z));
        toggle->setVisible (true);
    }
}

void ButtonContent::hideZoneToggles()
{
    // Clearing this makes a later click on a hidden toggle write nothing.
    zoneParam = nullptr;

    for (auto* toggle : zoneToggles)
        toggle->setVisible (false);
}

bool ButtonContent::zoneToggleEditable (int zone) const noexcept
{
    // A zone state byte of 0 means the zone is Off.
    return editable && multiData != nullptr
        && multiData->zones[zone].bytes[ZoneStateLights::stateOffset] != 0;
}

void ButtonContent::updateZoneToggleEnablement()
{
    for (int z = 0; z < zoneCount; ++z)
        zoneToggles[z]->setEnabled (zoneToggleEditable (z));
}

void ButtonContent::zoneToggleClicked()
{
    if (zoneParam == nullptr || ! editable)
        return;

    // The whole mask is rebuilt from all toggles, not only the one clicked. With zones 1 and 3
    // checked the mask is 0x05, and bits above zoneCount are written as 0.
    uint8_t mask = 0;

    for (int z = 0; z < zoneCount; ++z)
        if (zoneToggles[z]->getToggleState())
            mask = static_cast<uint8_t> (mask | (1 << z));

    writeByte (imageWriter, zoneParam, mask, zonesSetting);
}

void ButtonContent::setEditable (bool shouldBeEditable)
{
    editable = shouldBeEditable;

    // The button selectors are left enabled, so a read-only page can still be browsed.
    functionList.setEnabled (editable);

    for (auto* box : { &multiChoice, &switchChoice })
    {
        box->setEnabled (editable);

        // A list left open would still take a row.
        if (! editable)
            box->closeItemList();
    }

    // The toggles also depend on each zone's state, so they are recomputed rather than set
    // directly.
    updateZoneToggleEnablement();
}

void ButtonContent::paint (juce::Graphics& g)
{
    // Only sets the font; nothing is drawn.
    g.setFont (14.0f);
}
