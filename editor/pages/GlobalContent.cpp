/*
 * Builds the Global Settings page, with one combo box for each row of a fixed table, and binds
 * each box through the page bindings to one byte of the global block. The constructor fills,
 * places and binds the boxes in Row order, so settingLabels, settingBoxRows and byteOffsets must
 * all list the rows in that order. setGlobalData stores the block and updateContent binds every
 * box to its bytes. setImageWriter decides what the bindings write through, and setEditable
 * enables or disables every box together.
 */
#include "pages/GlobalContent.h"

#include "controls/CustomComboBoxItemList.h"
#include "pages/ItemNames.h"
#include "pages/PageTexts.h"

#include <iterator>

namespace
{
    constexpr int lowestTransposition = -36;
    constexpr int highestTransposition = 36;
    // The range -36 to 36 gives 73 items, and 36 of them lie below zero, so offset 28 plus 36
    // reaches 64 and the top item reaches 100.
    constexpr int transpositionOffset = 28;    // the byte of -36; 64 is no transposition

    const char* const velocityMapNames[] = { "Linear", "Light1", "Light2", "Light3", "Hard1", "Hard2", "Hard3" };
    const char* const powerOffTimes[] = { "None", "30 minutes", "1 hour", "2 hours", "4 hours", "8 hours" };

    // Wraps a C array of texts as a StringArray; the count is narrowed to int for the constructor.
    juce::StringArray namesOf (const char* const* names, size_t count)
    {
        return juce::StringArray (names, (int) count);
    }

    // The painted labels, one per row, in the order of GlobalContent::Row;
    // each also names its row's setting.
    const PageText settingLabels[GlobalContent::rowCount] {
        { "Transposition",      { 50,  26, 150, 30 } },
        { "Velocity Map",       { 50,  86, 150, 30 } },
        { "Auto PowerOff Time", { 50, 146, 150, 30 } },
        { "System ID",          { 50, 206, 150, 30 } },
    };

    // One row's box: where it sits, its item texts and the value offset handed to the box.
    struct SettingBox
    {
        juce::Rectangle<int> area;
        juce::StringArray items;    // empty: the box's own "0" to "127"
        // Only the transposition row uses a nonzero offset here.
        int valueOffset;
    };

    // The boxes right of their labels, in the same order.
    const std::array<SettingBox, GlobalContent::rowCount>& settingBoxRows()
    {
        // A function-local static: built on the first call, because StringArray contents cannot be
        // constexpr, then shared by every later page.
        static const std::array<SettingBox, GlobalContent::rowCount> rows {{
            { { 190,  26, 200, 30 }, ItemNames::numbers (lowestTransposition, highestTransposition), transpositionOffset },
            { { 190,  86, 200, 30 }, namesOf (velocityMapNames, std::size (velocityMapNames)), 0 },
            { { 190, 146, 200, 30 }, namesOf (powerOffTimes, std::size (powerOffTimes)), 0 },
            { { 190, 206, 200, 30 }, {}, 0 },
        }};
        return rows;
    }

    // Checks that every byte offset lies after the block header and inside the transmitted part of
    // the global block.
    constexpr bool offsetsInsideTheTransmittedBlock()
    {
        for (auto offset : GlobalContent::byteOffsets)
            if (offset < BlockHeader::length || offset >= GlobalBlock::transmitted)
                return false;

        return true;
    }

    // An offset outside that range stops the build instead of binding a box to a byte that is not
    // sent.
    static_assert (offsetsInsideTheTransmittedBlock());
}

GlobalContent::GlobalContent()
{
    const auto& rows = settingBoxRows();

    for (size_t r = 0; r < rows.size(); ++r)
    {
        auto& box = settingBoxes[r];
        box = std::make_unique<CustomComboBox>();

        // A row with no texts keeps the box's default list; other rows replace it, with item IDs
        // starting at 1 so that index i has ID i + 1.
        if (! rows[r].items.isEmpty())
        {
            box->clear (juce::dontSendNotification);

            for (int i = 0; i < rows[r].items.size(); ++i)
                box->addItem (rows[r].items[i], i + 1);
        }

        box->setValueOffset (rows[r].valueOffset);
        box->setBounds (rows[r].area);
        addAndMakeVisible (*box);
        // The label text doubles as the setting's name in the binding, so a renamed label also
        // renames the setting.
        bindings.add (*box, byteOffsets[r], settingLabels[r].text);
    }
}

GlobalContent::~GlobalContent() = default;

void GlobalContent::setImageWriter (ImageWriter* writer)
{
    bindings.setWriter (writer);
}

void GlobalContent::setGlobalData (GlobalBlock* global)
{
    globalData = global;

    // updateContent binds only when a block exists, so the bindings are released here to stop the
    // boxes holding bytes of the old block.
    if (globalData == nullptr)
        bindings.bindTo (nullptr);

    updateContent();
}

void GlobalContent::updateContent()
{
    if (globalData != nullptr)
        bindings.bindTo (globalData->bytes);
}

void GlobalContent::setEditable (bool shouldBeEditable)
{
    editable = shouldBeEditable;

    for (auto& box : settingBoxes)
    {
        // Every box follows the one flag, so the page is either fully editable or not at all.
        box->setEnabled (editable);

        // A list left open would still take a row.
        if (! editable)
            box->closeItemList();
    }
}

void GlobalContent::paint (juce::Graphics& g)
{
    paintPageTexts (g, settingLabels, pageFont);
}
