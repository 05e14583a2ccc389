/*
 * Page 2 builds its pedal and controller groups from the page-2 group table and adds the zone
 * state lights to the entry panel; each rebind binds the lights, then the entry each group's
 * selector shows.
 */
#include "pages/Page2Content.h"

Page2Content::Page2Content()
    : ControllerPageContent (ControllerGroups::page2.data(), ControllerGroups::page2.size())
{
    addComboBoxs();
    addButtons();
    addcontrolList();
}

void Page2Content::addButtons()
{
    lights.addTo (entryPanel);
}

void Page2Content::setImageWriter (ImageWriter* writer)
{
    ControllerPageContent::setImageWriter (writer);
    lights.setWriter (writer, ZoneStateLights::settingName);
}

void Page2Content::updateContent()
{
    entryPanel.setBounds (getLocalBounds());
    // The lights take the zone pointer even when it is null, before the early return below.
    lights.bindTo (zoneData);

    if (zoneData == nullptr)
    {
        unbindGroups();
        return;
    }

    // -1 picks the entry each group's selector currently shows.
    bindPedal (-1);
    bindController (-1);
}

void Page2Content::bindPedal (int entry)
{
    bindGroup (pedals, entry);
}

void Page2Content::bindController (int entry)
{
    bindGroup (controllers, entry);
}

void Page2Content::paint (juce::Graphics& g)
{
    ZoneStateLights::paintCaptions (g);
}

// Page 1 edits the same state byte: a page shown again shows its current state.
void Page2Content::visibilityChanged()
{
    if (isVisible())
        lights.refresh();
}
