/*
 * Builds page 1 of a zone: key, bank, channel and destination boxes, number fields, transposition
 * boxes, a program box and the state buttons. Each control is placed from a constexpr row table
 * and bound through the page bindings to a byte offset of the zone block. updateContent binds the
 * state buttons, then gives each linked pair its upper and lower byte pointers, then binds every
 * control. The key range boxes write through their own handlers, which keep the low key at or
 * below the high key. Compile-time checks keep the table sizes equal to the header's counts and
 * every offset inside bytes 16 to 34.
 */
#include "pages/Page1Content.h"

#include "controls/CustomComboBoxItemList.h"
#include "pages/ItemNames.h"
#include "pages/PageTexts.h"
#include "resources/EmbeddedResources.h"
#include "store/SettingsImage.h"

#include <iterator>

namespace
{
    // The offset of a control that is never bound to a byte.
    constexpr int unbound = -1;
    // The zone bytes this page may touch, 16 to 34 inclusive.
    constexpr size_t firstPageByte = 16;
    constexpr size_t lastPageByte = 34;

    struct Bounds
    {
        int x = 0, y = 0, width = 0, height = 0;     // width 0: never shown

        juce::Rectangle<int> rectangle() const   { return { x, y, width, height }; }
        bool shown() const                        { return width > 0; }
    };

    // Selects which list fillItems gives a box.
    enum class Items { bytes, keyNames, channels, destinations, transpositions };

    struct BoxRow
    {
        Bounds bounds;
        Items items;
        // The byte offset within the zone, or unbound.
        int offset;
        // Handed to the box's setValueOffset; only the visible transposition box uses a nonzero
        // value.
        int valueOffset;
        bool opaqueBackground;
        const char* name;     // of the setting, for the user
    };

    // In list order; the hidden box of the zone list is never bound.
    constexpr BoxRow zoneBoxRows[] = {
        { { 500,  60,  80, 30 }, Items::keyNames,     22, 0, false, "Key Range Min" },
        { { 640,  60,  80, 30 }, Items::keyNames,     23, 0, false, "Key Range Max" },
        { {},                    Items::bytes,   unbound, 0, false, "" },
        { { 910, 120,  60, 30 }, Items::bytes,        16, 0, true,  "MIDI Bank MSB" },
        { { 1010, 120, 60, 30 }, Items::bytes,        17, 0, true,  "MIDI Bank LSB" },
        { { 870, 180, 200, 30 }, Items::channels,     19, 0, true,  "MIDI Channel" },
        { { 870, 240, 200, 30 }, Items::destinations, 20, 0, true,  "MIDI Destination" },
    };

    // Transposition 28 to 100 stands for -36 to +36 semitones.
    constexpr BoxRow transposeBoxRows[] = {
        { {},                    Items::bytes,          32,  0, false, "Zone Byte 32" },
        { {},                    Items::bytes,          33,  0, false, "Zone Byte 33" },
        { { 160, 240, 60, 30 },  Items::transpositions, 34, 28, true,  "Transposition" },
    };

    // The one program box, bound to zone byte 18.
    constexpr BoxRow programBoxRow { { 870, 60, 200, 30 }, Items::bytes, 18, 0, true, "MIDI Program" };

    struct FieldRow
    {
        // row is multiplied by rowSpacing to place the field; the row -1 entries are still bound
        // to their bytes.
        int x, row;           // row -1: never shown
        uint8_t minValue, maxValue;
        int offset;
        const char* name;     // of the setting, for the user
    };

    constexpr FieldRow numberFieldRows[] = {
        { 500,  1, 1, 127, 24, "Velocity Range Min" },
        { 640,  1, 1, 127, 25, "Velocity Range Max" },
        { 500,  2, 0,  12, 27, "Pitch Bend Up Range" },
        { 0,   -1, 0,  12, 28, "Zone Byte 28" },
        { 500,  3, 0,  12, 29, "Pitch Bend Down Range" },
        { 0,   -1, 0,  12, 30, "Zone Byte 30" },
    };

    // Pairs of controls whose bytes bound each other: (upper, lower) for both.
    struct LinkRow
    {
        // first and second index the control list of the pair; upper and lower are zone offsets,
        // and both controls get both pointers.
        int first, second;
        int upper, lower;
    };

    constexpr LinkRow keyRangeLink     { Page1Content::keyLow, Page1Content::keyHigh, 23, 22 };
    constexpr LinkRow velocityLink     { Page1Content::velocityMin, Page1Content::velocityMax, 25, 24 };
    // Links the two hidden boxes through bytes 32 and 33.
    constexpr LinkRow hiddenPairLink   { Page1Content::hiddenUpper, Page1Content::hiddenLower, 32, 33 };

    // unbound always passes; any other offset must lie in 16 to 34 and inside the zone block.
    constexpr bool onPage (int offset)
    {
        return offset == unbound
            || ((size_t) offset >= firstPageByte && (size_t) offset <= lastPageByte && (size_t) offset < ZoneBlock::size);
    }

    template <typename Row, size_t n>
    constexpr bool allOnPage (const Row (&rows)[n])
    {
        for (const auto& row : rows)
            if (! onPage (row.offset))
                return false;

        return true;
    }

    constexpr bool linkOnPage (const LinkRow& link)  { return onPage (link.upper) && onPage (link.lower); }

    static_assert (std::size (zoneBoxRows) == Page1Content::zoneBoxCount);
    static_assert (std::size (transposeBoxRows) == Page1Content::transposeBoxCount);
    static_assert (std::size (numberFieldRows) == Page1Content::numberFieldCount);
    // Any table offset off the page, including the program box's, stops the build.
    static_assert (allOnPage (zoneBoxRows) && allOnPage (transposeBoxRows) && allOnPage (numberFieldRows)
                   && onPage (programBoxRow.offset));
    static_assert (linkOnPage (keyRangeLink) && linkOnPage (velocityLink) && linkOnPage (hiddenPairLink));
    // The state byte shared with the state buttons must also be on this page.
    static_assert (onPage ((int) ZoneStateLights::stateOffset));

    const char* const destinationNames[] = { "MIDI / USB", "MIDI", "USB" };
    constexpr int channelCount = 16;

    const PageText page1Texts[] = {
        { "Key Range",             { 280,  60, 150, 30 } }, { "Min", { 460,  60, 50, 30 } }, { "Max", { 600,  60, 50, 30 } }, { "MIDI Program",     { 760,  60, 100, 30 } },
        { "Velocity Range",        { 280, 120, 150, 30 } }, { "Min", { 460, 120, 50, 30 } }, { "Max", { 600, 120, 50, 30 } }, { "MIDI Bank",        { 760, 120, 100, 30 } },
        { "Pitch Bend Up Range",   { 280, 180, 150, 30 } }, { "ST",  { 460, 180, 50, 30 } }, { "",    { 600, 180, 50, 30 } }, { "MIDI Channel",     { 760, 180, 100, 30 } },
        { "Pitch Bend Down Range", { 280, 240, 150, 30 } }, { "ST",  { 460, 240, 50, 30 } }, { "",    { 600, 240, 50, 30 } }, { "MIDI Destination", { 760, 240, 100, 30 } },
        { "MSB:",                  { 870, 120,  50, 30 } },
        { "LSB:",                  { 975, 120,  50, 30 } },
        { "Transposition:",        {  50, 240, 100, 30 } },
    };

    void fillItems (CustomComboBox& box, Items items)
    {
        // The bytes list keeps the box's default items, so nothing is cleared.
        if (items == Items::bytes)
            return;     // a box comes with the items "0" to "127"

        box.clear (juce::dontSendNotification);

        switch (items)
        {
            case Items::keyNames:       box.addItemList (ItemNames::keyNames(), 1); break;
            case Items::channels:       box.addItemList (ItemNames::numbers (1, channelCount), 1); break;
            // The three destinations get IDs 1 to 3, so index i stands for byte value i.
            case Items::destinations:   for (int i = 0; i < 3; ++i) box.addItem (destinationNames[i], i + 1); break;
            // 73 items from -36 to 36; the row's value offset of 28 puts index 36, which is 0, at
            // byte 64.
            case Items::transpositions: box.addItemList (ItemNames::numbers (-36, 36), 1); break;
            case Items::bytes:          break;
        }
    }

    void place (juce::Component& page, CustomComboBox& box, const BoxRow& row)
    {
        fillItems (box, row.items);
        box.setValueOffset (row.valueOffset);

        if (row.opaqueBackground)
            box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);

        // Added as a child even when hidden, so every box exists and can be bound whether or not
        // it is shown.
        page.addChildComponent (box);
        box.setBounds (row.bounds.rectangle());
        box.setVisible (row.bounds.shown());
    }

    uint8_t* byteAt (uint8_t* zone, int offset)
    {
        // A missing zone or an unbound offset gives null, leaving the control without a byte.
        return zone != nullptr && offset != unbound ? zone + offset : nullptr;
    }

    void linkPair (CustomComboBox& first, CustomComboBox& second, const LinkRow& link, uint8_t* zone)
    {
        // Both boxes of the pair share the same upper and lower pointers.
        for (auto* box : { &first, &second })
            box->setLinkedPtrs (byteAt (zone, link.upper), byteAt (zone, link.lower));
    }

    void linkPair (NumTextEditor& first, NumTextEditor& second, const LinkRow& link, uint8_t* zone)
    {
        for (auto* field : { &first, &second })
            field->setLimitPtrs (byteAt (zone, link.upper), byteAt (zone, link.lower));
    }
}

Page1Content::Page1Content()
{
    addButtons();
    addComboBoxs();
    addcontrolList();

    // The hidden zone box is skipped because its offset is unbound.
    for (int i = 0; i < zoneBoxCount; ++i)
        if (zoneBoxRows[i].offset != unbound)
            bindings.add (*zoneBoxes[i], (size_t) zoneBoxRows[i].offset, zoneBoxRows[i].name);

    for (int i = 0; i < numberFieldCount; ++i)
        bindings.add (*numberFields[i], (size_t) numberFieldRows[i].offset, numberFieldRows[i].name);

    for (int i = 0; i < transposeBoxCount; ++i)
        bindings.add (*transposeBoxes[i], (size_t) transposeBoxRows[i].offset, transposeBoxRows[i].name);

    // The program list holds exactly one box.
    bindings.add (*programBoxes[0], (size_t) programBoxRow.offset, programBoxRow.name);
}

void Page1Content::setImageWriter (ImageWriter* writer)
{
    bindings.setWriter (writer);
    // The state buttons write through the same writer, under their own setting name.
    stateButtons.setWriter (writer, ZoneStateLights::settingName);
}

Page1Content::~Page1Content() = default;

void Page1Content::addButtons()
{
    stateButtons.addTo (*this);
}

void Page1Content::addComboBoxs()
{
    for (const auto& row : zoneBoxRows)
        place (*this, *zoneBoxes.add (new CustomComboBox()), row);

    // These handlers are set after place, so filling the key lists does not reach them.
    zoneBoxes[keyLow]->onChange = [this] { keyLowChanged(); };
    zoneBoxes[keyHigh]->onChange = [this] { keyHighChanged(); };

    place (*this, *programBoxes.add (new midiProgComboBox()), programBoxRow);
}

void Page1Content::addcontrolList()
{
    const auto background = juce::ImageCache::getFromMemory (BinaryData::TextEditorShort_png, BinaryData::TextEditorShort_pngSize);

    for (const auto& row : numberFieldRows)
    {
        auto& field = *numberFields.add (new NumTextEditor());
        field.minValue = row.minValue;
        field.maxValue = row.maxValue;
        field.setBackgroundImage (background);
        field.setColour (juce::TextEditor::outlineColourId, juce::Colours::white.withAlpha ((juce::uint8) 0));
        field.setText ("0", false);

        // Hidden fields (row -1) are placed on row 0; each field is 8/10 of a row high and moved
        // down by 1/10, which centres it in its row.
        const int y = 60 + rowSpacing * juce::jmax (row.row, 0) + rowHeight / 10;
        field.setBounds (row.x, y, 80, rowHeight * 8 / 10);
        addChildComponent (field);
        field.setVisible (row.row >= 0);
    }

    for (const auto& row : transposeBoxRows)
        place (*this, *transposeBoxes.add (new CustomComboBox()), row);
}

void Page1Content::updateContent()
{
    // With no zone, every pointer set here is null, so the controls show nothing and write
    // nothing.
    stateButtons.bindTo (zoneData);

    linkPair (*zoneBoxes[keyRangeLink.first], *zoneBoxes[keyRangeLink.second], keyRangeLink, zoneData);
    linkPair (*numberFields[velocityLink.first], *numberFields[velocityLink.second], velocityLink, zoneData);
    linkPair (*transposeBoxes[hiddenPairLink.first], *transposeBoxes[hiddenPairLink.second], hiddenPairLink, zoneData);

    bindings.bindTo (zoneData);
}

// A low key above the high key moves up to the high key: the follow-up
// change, still the user's choice, writes it.
void Page1Content::keyLowChanged()
{
    auto& box = *zoneBoxes[keyLow];
    const int chosen = box.getSelectedItemIndex();

    // Only a user's choice on an enabled page with both bytes bound is handled; selections made
    // while binding are ignored.
    if (! box.isUserChoice() || ! isEnabled() || chosen < 0
        || box.getValuePtr() == nullptr || box.getUpperLimitPtr() == nullptr)
        return;

    // The item index equals the key byte. Example: with the high key at 40, choosing 50 selects 40
    // instead, and that follow-up change writes 40.
    if (chosen > *box.getUpperLimitPtr())
        box.chooseItemIndex (*box.getUpperLimitPtr());
    else
        box.writeValue (chosen);
}

// A high key below the low key is undone: the box shows its byte again.
void Page1Content::keyHighChanged()
{
    auto& box = *zoneBoxes[keyHigh];
    const int chosen = box.getSelectedItemIndex();

    if (! box.isUserChoice() || ! isEnabled() || chosen < 0
        || box.getValuePtr() == nullptr || box.getLowerLimitPtr() == nullptr)
        return;

    // Re-binding to its own byte puts back the value the box showed before the choice.
    if (chosen < *box.getLowerLimitPtr())
        box.setValuePtr (box.getValuePtr());
    else
        box.writeValue (chosen);
}

void Page1Content::paint (juce::Graphics& g)
{
    paintPageTexts (g, page1Texts, pageFont);
    ZoneStateLights::paintCaptions (g);
}

// The state byte is shared with page 2: whatever was pressed there shows here.
void Page1Content::visibilityChanged()
{
    // The state buttons re-read the shared byte each time the page is shown.
    if (isVisible())
        stateButtons.refresh();
}

// A list left open would still take a choice.
void Page1Content::enablementChanged()
{
    if (! isEnabled())
        closeItemLists();
}

void Page1Content::closeItemLists()
{
    // Every box the page owns is closed: the zone, transposition and program boxes.
    for (auto* boxes : { &zoneBoxes, &transposeBoxes })
        for (auto* box : *boxes)
            box->closeItemList();

    programBoxes[0]->closeItemList();
}
