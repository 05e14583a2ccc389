/*
 * Builds the three state lights, places them on a page and keeps them in step with byte 21 of the
 * bound zone record. Each light's click goes to press, which writes its state through the setting
 * writer and then calls refresh. The lit light therefore always follows what the byte holds, not
 * which light was clicked. refresh reads the byte and lights only the light whose index matches
 * it.
 */
#include "pages/ZoneStateLights.h"

#include "resources/EmbeddedResources.h"

namespace
{
    // All lights share this radio group id, so the framework treats the lights that share a parent
    // as one group.
    constexpr int radioGroup = 1111;

    juce::Image art (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }
}

// A light draws its one image, on or off, at a fixed place above its label.
class ZoneStateLights::Light : public juce::DrawableButton
{
public:
    Light()
        : juce::DrawableButton (juce::String(), juce::DrawableButton::ImageAboveTextLabel)
    {
        setRadioGroupId (radioGroup);
        // hasImage is still false here, so the early return in setLit cannot apply and the off
        // image is set; without this the light would have no image until its first refresh.
        setLit (false);
    }

    void setLit (bool shouldBeLit)
    {
        // Skips reloading the image when the state is unchanged, but only once an image has been
        // set.
        if (lit == shouldBeLit && hasImage)
            return;

        lit = shouldBeLit;
        hasImage = true;

        juce::DrawableImage image;
        image.setImage (lit ? art (BinaryData::lighton_png, BinaryData::lighton_pngSize)
                            : art (BinaryData::lightoff_png, BinaryData::lightoff_pngSize));
        setImages (&image);
    }

    bool isLit() const noexcept      { return lit; }

    juce::Rectangle<float> getImageBounds() const override
    {
        // A fixed rectangle, whatever the button's size, so the 18 by 18 light sits at 10,10
        // inside the 50 by 40 bounds that addTo gives it.
        return { 10.0f, 10.0f, 18.0f, 18.0f };
    }

private:
    bool lit = false;
    bool hasImage = false;
};

ZoneStateLights::ZoneStateLights()
{
    for (int state = 0; state < count; ++state)
    {
        auto& button = stateButtons[(size_t) state];
        button = std::make_unique<Light>();
        // The state is captured by value, so each light presses its own index 0, 1 or 2.
        button->onClick = [this, state] { press (state); };
    }
}

ZoneStateLights::~ZoneStateLights() = default;

void ZoneStateLights::addTo (juce::Component& page)
{
    for (int state = 0; state < count; ++state)
    {
        page.addAndMakeVisible (*stateButtons[(size_t) state]);
        // The lights are 70 pixels apart: light 2 goes at x = 40 + 70 × 2 = 180.
        stateButtons[(size_t) state]->setBounds (40 + 70 * state, 60, 50, 40);
    }
}

void ZoneStateLights::bindTo (uint8_t* zone)
{
    zoneData = zone;
    refresh();
}

void ZoneStateLights::setWriter (ImageWriter* writer, const juce::String& what)
{
    settingWriter = { writer, what };
}

void ZoneStateLights::refresh()
{
    // -1 while unbound matches no light, so all three go dark; a stored 3 or more lights none
    // either.
    const int stored = zoneData != nullptr ? zoneData[stateOffset] : -1;

    for (int state = 0; state < count; ++state)
        stateButtons[(size_t) state]->setLit (state == stored);
}

bool ZoneStateLights::isLit (int state) const
{
    return stateButtons[(size_t) state]->isLit();
}

void ZoneStateLights::press (int state)
{
    // A press on an unbound light writes nothing and changes no light.
    if (zoneData == nullptr)
        return;

    settingWriter.write (zoneData + stateOffset, static_cast<uint8_t> (state));
    // Refreshing from the byte after the write means the lights show what was actually stored.
    refresh();
}

void ZoneStateLights::paintCaptions (juce::Graphics& g)
{
    // Each caption sits under its light: Off at x 54 is under light 0 at 40 to 90, Mute at 119
    // under light 1, Active at 184 under light 2.
    g.drawImage (art (BinaryData::Off_png, BinaryData::Off_pngSize), juce::Rectangle<float> (54.0f, 95.0f, 20.0f, 10.0f));
    g.drawImage (art (BinaryData::Mute_png, BinaryData::Mute_pngSize), juce::Rectangle<float> (119.0f, 95.0f, 32.0f, 10.0f));
    g.drawImage (art (BinaryData::Active_png, BinaryData::Active_pngSize), juce::Rectangle<float> (184.0f, 95.0f, 40.0f, 10.0f));
}

juce::DrawableButton& ZoneStateLights::light (int state)
{
    return *stateButtons[(size_t) state];
}
