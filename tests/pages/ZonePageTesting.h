#pragma once

#include <gtest/gtest.h>

#include "controls/CustomComboBox.h"
#include "controls/NumTextEditor.h"
#include "store/SettingsImage.h"
#include "support/SettingsImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// What the zone page tests share: the built-in image, the controls found
// where the page's layout puts them, and the user's ways of choosing and typing.
namespace ZonePageTesting
{
    constexpr int firstUserMulti = MultiBank::factoryMultis;    // multi 9

    // Where zone pages 1 and 4 put their controls (a point inside each).
    namespace Page1At
    {
        const juce::Point<int> keyLow { 540, 75 }, keyHigh { 680, 75 }, program { 970, 75 };
        const juce::Point<int> velocityMin { 540, 135 }, velocityMax { 680, 135 };
        const juce::Point<int> bankMsb { 940, 135 }, bankLsb { 1040, 135 }, bendUp { 540, 195 };
        const juce::Point<int> channel { 970, 195 }, bendDown { 540, 255 }, destination { 970, 255 };
        const juce::Point<int> transposition { 190, 255 }, background { 100, 200 };
        const juce::Point<int> lights[3] { { 65, 80 }, { 135, 80 }, { 205, 80 } };
    }

    namespace Page4At
    {
        const juce::Point<int> keyBox { 200, 80 }, modeBox { 200, 120 }, background { 100, 250 };

        // Note n of the chord editor: two columns of four.
        inline juce::Point<int> chordElement (int note, int x)  { return { 370 + x + 360 * (note / 4), 70 + 48 * (note % 4) + 13 }; }
        inline juce::Point<int> note (int n)                    { return chordElement (n, 150); }
        inline juce::Point<int> velocityLabel (int n)           { return chordElement (n, 220); }
        inline juce::Point<int> velocity (int n)                { return chordElement (n, 280); }
    }

    // The page area of a mode panel.
    constexpr int pageWidth = 1120;
    constexpr int pageHeight = 310;

    using TestImages::builtInImage;
    using TestImages::zoneOf;

    void useEmbeddedTypeface();

    // The innermost control of that type at a point of the (visible) page;
    // fails the test when there is none.
    template <typename Control>
    Control* controlAt (juce::Component& page, juce::Point<int> point)
    {
        for (auto* c = page.getComponentAt (point); c != nullptr && c != &page; c = c->getParentComponent())
            if (auto* control = dynamic_cast<Control*> (c))
                return control;

        ADD_FAILURE() << "no control of the kind wanted at " << point.toString();
        return nullptr;
    }

    // Whether a state light shows the lit art.
    bool isLitArt (juce::DrawableButton& light);

    // The innermost control of that type placed over a point of the page,
    // shown or hidden; nullptr when there is none.
    template <typename Control>
    Control* placedAt (juce::Component& parent, juce::Point<int> point)
    {
        for (auto* child : parent.getChildren())
        {
            if (! child->getBounds().contains (point))
                continue;

            const auto local = point - child->getPosition();

            if (auto* inner = placedAt<Control> (*child, local))
                return inner;

            if (auto* control = dynamic_cast<Control*> (child))
                return control;
        }

        return nullptr;
    }

    // Delivers everything posted before the call, as deliverPostedMessages
    // does, without running out a time slice; false after the time-out.
    bool settle (int timeoutMs = 5000);

    // The text a box or a field at that point shows ("" when there is none).
    juce::String shownAt (juce::Component& page, juce::Point<int> point);

    // Chooses the item with this text as the user does; runs the handlers,
    // including the follow-up change of a rule that re-selects.
    void choose (CustomComboBox& box, const juce::String& text);

    // Types the text into the field and moves the focus away, as the user does.
    void type (NumTextEditor& field, const juce::String& text);

    // The bytes of the image that differ from the copy, as (offset, old, new).
    struct Difference
    {
        size_t offset;
        int before, after;
        bool operator== (const Difference& other) const
        {
            return offset == other.offset && before == other.before && after == other.after;
        }
    };

    std::vector<Difference> differences (const uint8_t* before, const uint8_t* after, size_t size);

    void PrintTo (const Difference& d, std::ostream* os);
}
