#pragma once

#include "controls/CustomComboBox.h"
#include "controls/NumTextEditor.h"
#include "pages/PageBindings.h"
#include "pages/PageContent.h"
#include "pages/ZoneStateLights.h"
#include "pages/midiProgComboBox.h"

// Zone page 1: the zone's state, key and velocity ranges, MIDI bank,
// program, channel and destination, pitch-bend ranges and transposition
// (zone bytes 16 to 34). The zone editor enables or disables it as a whole.
class Page1Content : public PageContent
{
public:
    Page1Content();
    ~Page1Content() override;

    void addButtons() override;
    void addComboBoxs() override;
    void addcontrolList() override;
    void updateContent() override;
    void setImageWriter (ImageWriter* writer) override;

    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    void enablementChanged() override;

    // Positions of the controls in their lists.
    enum ZoneBox { keyLow, keyHigh, hiddenZoneBox, bankMsb, bankLsb, channel, destination, zoneBoxCount };
    enum NumberField { velocityMin, velocityMax, bendUp, hiddenBendUp, bendDown, hiddenBendDown, numberFieldCount };
    enum TransposeBox { hiddenUpper, hiddenLower, transposition, transposeBoxCount };

    // The farthest byte into the zone record the page binds.
    size_t highestBoundOffset() const noexcept     { return bindings.highestOffset(); }

private:
    void keyLowChanged();
    void keyHighChanged();
    void closeItemLists();

    juce::OwnedArray<midiProgComboBox> programBoxes;
    juce::OwnedArray<NumTextEditor> numberFields;
    juce::OwnedArray<CustomComboBox> transposeBoxes;
    juce::OwnedArray<CustomComboBox> zoneBoxes;
    ZoneStateLights stateButtons;
    int rowSpacing = 60;
    int rowHeight = 30;
    juce::Font pageFont { 13.0f };

    PageBindings bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page1Content)
};
