#pragma once

#include "store/SettingsImage.h"

#include <array>
#include <cstddef>

// The controller entries of a zone as zone pages 2 and 3 show them. Every
// controller has an 8-byte entry; the entries of a group follow each other.
// A page shows one entry per group, chosen in the group's selector, with five
// row controls: mode, controller number, initial state and two values.
namespace ControllerGroups
{
    constexpr size_t entrySize = 8;
    constexpr int rowCount = 5;
    constexpr int labelCount = rowCount + 1;     // the title, then one per row
    constexpr int maxEntries = 9;

    // The row whose label names the controller box ("MIDI Destination").
    constexpr int controllerRow = 2;

    enum class Layout
    {
        switchEntry,        // mode Toggle/Momentary, controller, initial None/On/Off, on value, off value
        continuousEntry     // mode MIDI CC/Pressure, controller, initial flag + value, maximum, minimum
    };

    // Where rows 1 to 5 read and write, from the entry's first byte.
    struct EntryFields
    {
        std::array<size_t, rowCount> rowOffsets;
        size_t lastByte;            // the furthest byte any row touches
        bool minMaxPair;            // rows 4 and 5 are a linked maximum and minimum
    };

    constexpr EntryFields fieldsOf (Layout layout)
    {
        // The continuous initial state is a flag byte followed by the value byte.
        return layout == Layout::switchEntry ? EntryFields { { 0, 1, 2, 3, 4 }, 4, false }
                                             : EntryFields { { 0, 1, 2, 5, 4 }, 5, true };
    }

    // Bounds in the page: the title and the selector on one line, the row
    // labels and the row controls below them.
    struct Place
    {
        int labelX;
        int selectorX;
        int selectorWidth;
        int controlX;
        int rowStep;

        static constexpr int top = 65;
        static constexpr int firstRowY = 70;
        static constexpr int height = 22;
        static constexpr int titleWidth = 150;
        static constexpr int labelWidth = 100;
        static constexpr int controlWidth = 200;

        constexpr int rowY (int row) const     { return firstRowY + rowStep * row; }
    };

    struct Group
    {
        size_t first;                   // offset of entry 0 in the zone block
        int entryCount;
        Layout layout;
        std::array<const char*, maxEntries> selectorItems;
        std::array<const char*, labelCount> labels;
        Place place;

        constexpr size_t entryOffset (int entry) const   { return first + entrySize * (size_t) entry; }
        constexpr size_t end() const                     { return entryOffset (entryCount); }
        constexpr bool isSwitch() const                  { return layout == Layout::switchEntry; }
    };

    constexpr std::array<const char*, labelCount> switchLabels (const char* title)
    {
        return { title, "Mode", "MIDI Destination", "Initial State", "On Value", "Off Value" };
    }

    constexpr std::array<const char*, labelCount> continuousLabels (const char* title)
    {
        return { title, "Mode", "MIDI Destination", "Initial State", "Max Value", "Min Value" };
    }

    constexpr std::array<const char*, maxEntries> numberItems { "1", "2", "3", "4", "5", "6", "7", "8", "9" };

    // Page 2: the switch pedals and the continuous controllers.
    inline constexpr std::array<Group, 2> page2 { {
        { 144, 2, Layout::switchEntry,
          { "1:Sustain Pedal", "2:SW Pedal" },
          switchLabels ("Switch Controller:"),
          { 280, 400, 200, 400, 40 } },
        { 368, 4, Layout::continuousEntry,
          { "1:Volume Slider", "2:Expression Pedal", "3:Stick Up", "4:Stick Down" },
          continuousLabels ("CC Controller:"),
          { 681, 801, 200, 801, 40 } },
    } };

    // Page 3: the virtual knobs, sliders and switches, in the order of their group numbers.
    inline constexpr std::array<Group, 3> page3 { {
        { 176, 9, Layout::continuousEntry, numberItems, continuousLabels ("Virtual Knob:"),   {  50, 200, 80,  170, 38 } },
        { 272, 9, Layout::continuousEntry, numberItems, continuousLabels ("Virtual Slider:"), { 400, 550, 80,  520, 38 } },
        {  64, 9, Layout::switchEntry,     numberItems, switchLabels ("Virtual Switch:"),     { 750, 900, 80,  870, 38 } },
    } };

    // Entries lie in the zone's controller area: after the header, before the key modes.
    constexpr size_t firstControllerByte = 64;
    constexpr size_t controllerAreaEnd = ZoneBlock::keyModes;

    constexpr bool liesInside (const Group& group)
    {
        const auto fields = fieldsOf (group.layout);

        for (auto offset : fields.rowOffsets)
            if (offset > fields.lastByte)
                return false;

        return group.entryCount > 0 && group.entryCount <= maxEntries
            && fields.lastByte < entrySize
            && group.first >= firstControllerByte
            && group.end() <= controllerAreaEnd
            && group.end() <= ZoneBlock::size;
    }

    constexpr bool namesEveryEntry (const Group& group)
    {
        for (int entry = 0; entry < maxEntries; ++entry)
            if ((group.selectorItems[(size_t) entry] != nullptr) != (entry < group.entryCount))
                return false;

        for (auto* label : group.labels)
            if (label == nullptr)
                return false;

        return true;
    }

    constexpr bool overlap (const Group& a, const Group& b)
    {
        return a.first < b.end() && b.first < a.end();
    }

    constexpr bool allApart()
    {
        std::array<Group, page2.size() + page3.size()> all {};
        size_t count = 0;

        for (const auto& group : page2)
            all[count++] = group;

        for (const auto& group : page3)
            all[count++] = group;

        for (size_t i = 0; i < all.size(); ++i)
        {
            if (! liesInside (all[i]) || ! namesEveryEntry (all[i]))
                return false;

            for (size_t j = i + 1; j < all.size(); ++j)
                if (overlap (all[i], all[j]))
                    return false;
        }

        return true;
    }

    static_assert (allApart(), "a controller group reaches outside the zone's controller area or into another group");
}
