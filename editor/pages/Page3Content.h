#pragma once

#include "pages/ControllerPageContent.h"

// Zone page 3: the nine virtual knobs, sliders and switches.
class Page3Content : public ControllerPageContent
{
public:
    enum GroupIndex { knobs, sliders, switches };

    Page3Content();

    // Re-binds the entries the selectors show.
    void updateContent() override;

    // Binds that entry (-1: the one the group's selector shows).
    void bindKnob (int entry);
    void bindSlider (int entry);
    void bindSwitch (int entry);

    // Shows the entry in the group's selector (0 knob, 1 slider, 2 switch);
    // the selector's change binds it.
    void selectControl (int group, int entry);
};
