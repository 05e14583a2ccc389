#pragma once

#include "pages/ControllerPageContent.h"
#include "pages/ZoneStateLights.h"

// Zone page 2: the two switch pedals and the four continuous controllers,
// with the zone state lights that page 1 shows too.
class Page2Content : public ControllerPageContent
{
public:
    enum GroupIndex { pedals, controllers };

    Page2Content();

    // The state lights, on the entry panel.
    void addButtons() override;

    // The lights write through the same writer as the entries.
    void setImageWriter (ImageWriter* writer) override;

    // Re-binds the lights and the entries the selectors show.
    void updateContent() override;

    // Binds that entry (-1: the one the group's selector shows).
    void bindPedal (int entry);
    void bindController (int entry);

    ZoneStateLights& stateLights() noexcept      { return lights; }

    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;

private:
    ZoneStateLights lights;
};
