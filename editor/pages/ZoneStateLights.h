#pragma once

#include "controls/SettingWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// The three lights of a zone's state byte (0 Off, 1 Mute, 2 Active), as
// zone pages 1 and 2 show them: a press stores the light's state (through
// the lights' writer), and the
// light of the stored state is on. Both pages edit the same byte, so a page
// refreshes its lights whenever it is shown.
class ZoneStateLights
{
public:
    static constexpr size_t stateOffset = 21;
    static constexpr int count = 3;
    static constexpr const char* settingName = "Zone State";

    ZoneStateLights();
    ~ZoneStateLights();

    // Adds the lights to the page at their places.
    void addTo (juce::Component& page);

    // Binds the lights to a zone record (nullptr: unbound) and shows its state.
    void bindTo (uint8_t* zone);

    // What a press writes through (nullptr: straight into the byte) and the
    // name of the setting. Binding keeps them.
    void setWriter (ImageWriter* writer, const juce::String& what);

    // Shows the bound byte's state: that light on, the others off; none for
    // a state outside 0 to 2.
    void refresh();

    // The captions under the lights, painted by the page.
    static void paintCaptions (juce::Graphics& g);

    juce::DrawableButton& light (int state);
    bool isLit (int state) const;

private:
    class Light;

    void press (int state);

    std::array<std::unique_ptr<Light>, count> stateButtons;
    uint8_t* zoneData = nullptr;
    SettingWriter settingWriter;
};
