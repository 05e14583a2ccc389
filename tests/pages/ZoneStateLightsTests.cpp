/*
 * Tests drive a row of three ZoneStateLights on a page bound to a 32-byte zone. The lit light
 * mirrors byte 21 of the zone, and a click stores the clicked light's index there. A refresh
 * reloads the byte after something else wrote it, and unbound or disabled lights write nothing.
 */
#include <gtest/gtest.h>

#include "pages/ZoneStateLights.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"

#include <array>

namespace
{
    // Lit states of lights 0, 1 and 2 in that order, so one comparison checks which single light,
    // or none, is lit.
    std::array<bool, 3> litLights (const ZoneStateLights& lights)
    {
        return { lights.isLit (0), lights.isLit (1), lights.isLit (2) };
    }
}

TEST (ZoneStateLights, ShowTheStoredStateAndStoreThePressedOne)
{
    juce::Component page;
    page.setSize (1120, 310);
    WritesToMemory<ZoneStateLights> lights;
    lights.addTo (page);
    EXPECT_EQ (lights.light (1).getBounds(), juce::Rectangle<int> (110, 60, 50, 40));

    std::array<uint8_t, 32> zone {};
    zone[21] = 2;
    lights.bindTo (zone.data());
    EXPECT_EQ (litLights (lights), (std::array<bool, 3> { false, false, true }));
    // Binding only reads the byte; it stays 2.
    EXPECT_EQ (zone[21], 2);

    lights.light (1).triggerClick();
    // The byte is checked only after the click's posted messages have been delivered.
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (zone[21], 1);
    EXPECT_EQ (litLights (lights), (std::array<bool, 3> { false, true, false }));

    // Another page wrote the byte: a refresh shows it.
    zone[21] = 0;
    lights.refresh();
    EXPECT_EQ (litLights (lights), (std::array<bool, 3> { true, false, false }));

    zone[21] = 5;
    lights.refresh();
    // 5 is no light's index, so all three go dark.
    EXPECT_EQ (litLights (lights), (std::array<bool, 3> { false, false, false }));
}

TEST (ZoneStateLights, UnboundOrDisabledLightsStoreNothing)
{
    juce::Component page;
    page.setSize (1120, 310);
    WritesToMemory<ZoneStateLights> lights;
    lights.addTo (page);

    lights.light (0).triggerClick();   // unbound: nothing to write, nothing breaks
    ASSERT_TRUE (deliverPostedMessages());

    std::array<uint8_t, 32> zone {};
    zone[21] = 2;
    lights.bindTo (zone.data());
    // With the page disabled the click leaves the stored 2 in place.
    page.setEnabled (false);
    lights.light (0).triggerClick();
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (zone[21], 2);
}
