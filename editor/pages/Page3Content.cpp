/*
 * Page 3 builds its knob, slider and switch groups from the page-3 table and, while a zone is
 * bound, binds the entry each selector shows.
 */
#include "pages/Page3Content.h"

Page3Content::Page3Content()
    : ControllerPageContent (ControllerGroups::page3.data(), ControllerGroups::page3.size())
{
    addComboBoxs();
    addcontrolList();
}

void Page3Content::updateContent()
{
    entryPanel.setBounds (getLocalBounds());

    if (zoneData == nullptr)
    {
        unbindGroups();
        return;
    }

    bindSwitch (-1);
    bindSlider (-1);
    bindKnob (-1);
}

void Page3Content::bindKnob (int entry)      { bindGroup (knobs, entry); }
void Page3Content::bindSlider (int entry)    { bindGroup (sliders, entry); }
void Page3Content::bindSwitch (int entry)    { bindGroup (switches, entry); }

void Page3Content::selectControl (int g, int entry)
{
    // A group index outside the page's groups is ignored.
    if (g >= 0 && g < groupCount())
        group (g).selectEntry (entry);
}
