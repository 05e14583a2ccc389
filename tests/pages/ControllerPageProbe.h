#pragma once

#include "ZonePageTesting.h"
#include "pages/Page2Content.h"
#include "pages/Page3Content.h"
#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"
#include "store/SettingsImage.h"
#include "support/MemoryWriter.h"
#include "support/SettingsImages.h"
#include "support/MessageLoop.h"

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

// What the zone controller pages show of one group, and small helpers to
// drive them as the user does.
namespace ControllerPageProbe
{
    using TestImages::builtInImage;
    using TestImages::sameImage;
    using TestImages::zoneOf;
    constexpr int userMulti = 8;     // multi 9, the first user multi


    inline std::unique_ptr<SettingsImage> copyOf (const SettingsImage& image)
    {
        return std::make_unique<SettingsImage> (image);
    }



    struct EntryView
    {
        std::string selector, mode, controller, initial, upper, lower;
        bool controllerShown = true;     // the controller box and its "MIDI Destination" label

        bool operator== (const EntryView& other) const
        {
            return selector == other.selector && mode == other.mode && controller == other.controller
                && initial == other.initial && upper == other.upper && lower == other.lower
                && controllerShown == other.controllerShown;
        }
    };

    inline std::ostream& operator<< (std::ostream& out, const EntryView& v)
    {
        return out << "{ \"" << v.selector << "\", \"" << v.mode << "\", \"" << v.controller << "\", \""
                   << v.initial << "\", \"" << v.upper << "\", \"" << v.lower << "\", "
                   << (v.controllerShown ? "shown" : "hidden") << " }";
    }

    // Fails the view when the box and its label disagree.
    inline EntryView viewOf (ControllerGroupControls& group)
    {
        EntryView v;
        v.selector = group.selector().getText().toStdString();
        v.mode = group.modeBox().getText().toStdString();
        v.controller = group.controllerBox().getText().toStdString();
        v.initial = group.initialBox().getText().toStdString();
        v.upper = group.upperField().getText().toStdString();
        v.lower = group.lowerField().getText().toStdString();
        v.controllerShown = group.controllerBox().isVisible();

        if (group.destinationLabel().isVisible() != v.controllerShown)
            v.controller = "label and box disagree";

        return v;
    }

    inline int indexOfText (juce::ComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                return i;

        return -1;
    }

    // Chooses the item with this text as a click on its list row does.
    inline bool chooseItem (CustomComboBox& box, const juce::String& text)
    {
        const int index = indexOfText (box, text);

        if (index < 0)
            return false;

        box.rowChosen (index);
        return deliverPostedMessages();
    }

    // Types a text into the field and leaves it as a focus loss does.
    using ZonePageTesting::type;

    // A page of each kind, sized as the zone editor sizes them.
    struct Pages
    {
        Pages()
        {
            page2.setBounds (0, 0, 1120, 310);
            page3.setBounds (0, 0, 1120, 310);
        }

        ControllerPageContent& page (int number)
        {
            return number == 2 ? static_cast<ControllerPageContent&> (page2) : page3;
        }

        WritesToMemory<Page2Content> page2;
        WritesToMemory<Page3Content> page3;
    };
}
