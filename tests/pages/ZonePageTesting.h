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
