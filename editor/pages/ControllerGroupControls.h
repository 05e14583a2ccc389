#pragma once

#include "controls/CustomComboBox.h"
#include "controls/NumTextEditor.h"
#include "pages/CCComboBox.h"
#include "pages/ControllerGroups.h"
#include "pages/InitComboBox.h"
#include "pages/ModeComboBox.h"
#include "pages/MyLabel.h"
#include "pages/PageBindings.h"

#include <array>
#include <cstdint>
#include <memory>

// The controls of one controller group, built from its table row: the
// group's selector and labels, and the five row controls bound to the entry
// chosen in the selector. Binding shows the entry and writes nothing; the
// row controls write through the one writer set here, each under its
// group's title and row label ("Virtual Knob Max Value"). Message thread only.
class ControllerGroupControls
{
public:
    explicit ControllerGroupControls (const ControllerGroups::Group& group);

    // The title, row labels and selector go on the page; the row controls
    // on the panel that is disabled while the page is read-only.
    void addLabelsTo (juce::Component& page);
    void addSelectorTo (juce::Component& page);
    void addRowControlsTo (juce::Component& panel);

    // Binds entry n of the zone (nullptr: unbinds everything) and shows it in
    // the selector; -1 binds the entry the selector shows, the first when none.
    // An entry outside the group does nothing.
    void bindEntry (uint8_t* zone, int entry);

    // What the row controls write through (nullptr: straight into the bytes).
    void setImageWriter (ImageWriter* writer);

    // Shows the entry in the selector; the selector's change binds it.
    void selectEntry (int entry);

    // Closes any drop-down list of the row controls.
    void closeRowLists();

    const ControllerGroups::Group& group;

    CustomComboBox& selector() noexcept             { return groupSelector; }
    ModeComboBox& modeBox() noexcept                { return mode; }
    CCComboBox& controllerBox() noexcept            { return controller; }
    InitComboBox& initialBox() noexcept             { return initial; }
    NumTextEditor& upperField() noexcept            { return fourthRow; }   // on value, or maximum
    NumTextEditor& lowerField() noexcept            { return fifthRow; }    // off value, or minimum
    MyLabel& label (int index)                      { return *labels[(size_t) index]; }
    MyLabel& destinationLabel()                     { return label (ControllerGroups::controllerRow); }

    int boundEntry() const noexcept                 { return entry; }
    uint8_t* boundZone() const noexcept             { return zone; }

private:
    void selectorChanged();
    std::array<juce::Component*, ControllerGroups::rowCount> rowControls() noexcept;

    CustomComboBox groupSelector;
    ModeComboBox mode;
    CCComboBox controller;
    InitComboBox initial;
    NumTextEditor fourthRow, fifthRow;
    std::array<std::unique_ptr<MyLabel>, ControllerGroups::labelCount> labels;

    PageBindings rowBindings;      // the row controls and their offsets in an entry
    uint8_t* zone = nullptr;
    int entry = -1;

    JUCE_DECLARE_NON_COPYABLE (ControllerGroupControls)
};
