/*
 * Builds one controller group's title, row labels, entry selector and five row controls from its
 * table row, and binds the row controls to one 8-byte entry of a zone. bindEntry points the row
 * bindings at the entry's first byte and then shows the entry in the selector. The selector's
 * later asynchronous change returns through selectorChanged, so a user's choice and a bind made in
 * code follow the same path. zone and entry hold the current binding, with entry -1 while unbound.
 */
#include "pages/ControllerGroupControls.h"

#include "controls/CustomComboBoxItemList.h"
#include "pages/PageTexts.h"
#include "resources/EmbeddedResources.h"

using namespace ControllerGroups;

namespace
{
    // The group's title and the row's label: "Virtual Knob Max Value".
    juce::String settingName (const Group& group, int row)
    {
        // row runs 1 to 5, so labels 1 to 5 follow the title in labels[0]; only colons at the end
        // of the title are trimmed.
        return juce::String (group.labels[0]).trimCharactersAtEnd (":") + " " + group.labels[(size_t) row];
    }
}

ControllerGroupControls::ControllerGroupControls (const Group& groupToShow)
    : group (groupToShow)
{
    const auto& place = group.place;
    const juce::Font font (PageStyle::fontHeight);

    for (int i = 0; i < labelCount; ++i)
    {
        auto& text = labels[(size_t) i];
        text = std::make_unique<MyLabel>();
        text->setText (group.labels[(size_t) i], juce::dontSendNotification);
        text->setColour (juce::Label::textColourId, PageStyle::labelColour);
        text->setFont (font);
        // Label 0 is the title, on the selector's line; label i sits on row i, e.g. for a virtual
        // knob (rowStep 38) row 1 is at y 70 + 38 = 108.
        text->setBounds (i == 0 ? juce::Rectangle<int> (place.labelX, Place::top, Place::titleWidth, Place::height)
                                : juce::Rectangle<int> (place.labelX, place.rowY (i), Place::labelWidth, Place::height));
    }

    groupSelector.clear (juce::dontSendNotification);

    // Item ids start at 1 because a JUCE combo box id of 0 means no item; item index n still
    // equals entry n.
    for (int n = 0; n < group.entryCount; ++n)
        groupSelector.addItem (group.selectorItems[(size_t) n], n + 1);

    groupSelector.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
    groupSelector.setColour (juce::ComboBox::outlineColourId, juce::Colours::white.withAlpha (0.0f));
    groupSelector.setBounds (place.selectorX, Place::top, place.selectorWidth, Place::height);
    groupSelector.onChange = [this] { selectorChanged(); };

    const bool isSwitch = group.isSwitch();
    mode.setup (isSwitch);
    controller.setup (isSwitch);
    initial.setup (isSwitch);

    // "Pressure" needs no controller number: the box and its label follow the mode.
    if (! isSwitch)
    {
        mode.setDependentA (&controller);
        mode.setDependentB (&destinationLabel());
    }

    const auto fieldArt = juce::ImageCache::getFromMemory (BinaryData::TextEditorShort_png, BinaryData::TextEditorShort_pngSize);

    for (auto* field : { &fourthRow, &fifthRow })
    {
        field->setBackgroundImage (fieldArt);
        field->setColour (juce::TextEditor::outlineColourId, juce::Colours::white.withAlpha (0.0f));
    }

    // For a continuous entry the offsets are 0, 1, 2, 5, 4: the initial flag and value take bytes
    // 2 and 3, so the maximum field writes byte 5 and the minimum byte 4.
    const auto fields = fieldsOf (group.layout);
    rowBindings.add (mode, fields.rowOffsets[0], settingName (group, 1));
    rowBindings.add (controller, fields.rowOffsets[1], settingName (group, 2));
    rowBindings.add (initial, fields.rowOffsets[2], settingName (group, 3));
    rowBindings.add (fourthRow, fields.rowOffsets[3], settingName (group, 4));
    rowBindings.add (fifthRow, fields.rowOffsets[4], settingName (group, 5));

    int row = 1;

    for (auto* control : rowControls())
        control->setBounds (place.controlX, place.rowY (row++), Place::controlWidth, Place::height);
}

void ControllerGroupControls::setImageWriter (ImageWriter* writer)
{
    rowBindings.setWriter (writer);
}

std::array<juce::Component*, rowCount> ControllerGroupControls::rowControls() noexcept
{
    return { &mode, &controller, &initial, &fourthRow, &fifthRow };
}

void ControllerGroupControls::addLabelsTo (juce::Component& page)
{
    for (auto& text : labels)
        page.addAndMakeVisible (*text);
}

void ControllerGroupControls::addSelectorTo (juce::Component& page)
{
    page.addAndMakeVisible (groupSelector);
}

void ControllerGroupControls::addRowControlsTo (juce::Component& panel)
{
    for (auto* control : rowControls())
        panel.addAndMakeVisible (*control);
}

void ControllerGroupControls::bindEntry (uint8_t* zoneToShow, int n)
{
    if (n < -1 || n >= group.entryCount)
        return;

    // getSelectedItemIndex gives -1 when nothing is selected, and jmax turns that into entry 0.
    if (n == -1)
        n = juce::jmax (0, groupSelector.getSelectedItemIndex());

    zone = zoneToShow;
    entry = zone != nullptr ? n : -1;

    auto* first = zone != nullptr ? zone + group.entryOffset (n) : nullptr;
    const auto fields = fieldsOf (group.layout);

    if (fields.minMaxPair && first != nullptr)
    {
        // Both fields get the same pair of limit pointers; e.g. entry 2 of the virtual knob group
        // (first 176) starts at zone byte 192, so upper is byte 197 and lower byte 196.
        auto* upper = first + fields.rowOffsets[3];
        auto* lower = first + fields.rowOffsets[4];
        fourthRow.setLimitPtrs (upper, lower);
        fifthRow.setLimitPtrs (upper, lower);
    }
    else
    {
        // Switch entries and unbinding clear the limits, so no field keeps a pointer into a zone.
        fourthRow.setLimitPtrs (nullptr, nullptr);
        fifthRow.setLimitPtrs (nullptr, nullptr);
    }

    rowBindings.bindTo (first);

    // Unbinding leaves the selector's choice as it is, so a later bind with -1 picks up that entry
    // again.
    if (zone != nullptr)
        groupSelector.setSelectedItemIndex (n, juce::sendNotificationAsync);
}

void ControllerGroupControls::selectEntry (int n)
{
    // Binding happens later, in selectorChanged, and only while a zone is bound.
    if (n >= 0 && n < group.entryCount)
        groupSelector.setSelectedItemIndex (n, juce::sendNotificationAsync);
}

// Binding shows the entry in the selector too; that change finds it bound already.
void ControllerGroupControls::selectorChanged()
{
    const int chosen = groupSelector.getSelectedItemIndex();

    // While unbound, a choice only changes what the selector shows.
    if (zone != nullptr && chosen >= 0 && chosen != entry)
        bindEntry (zone, chosen);
}

void ControllerGroupControls::closeRowLists()
{
    // The two text fields have no drop-down, so only the three combo boxes are checked.
    for (CustomComboBox* box : std::initializer_list<CustomComboBox*> { &mode, &controller, &initial })
        if (box->isListShown())
            box->getItemList()->setVisible (false);
}
