#include "ArtCatalogue.h"

#include "Palette.h"

namespace
{
    using Draw = std::function<void (juce::Graphics&, juce::Rectangle<float>)>;

    Draw tileWithOutline (juce::Colour fill, juce::Colour edge, float radius)
    {
        return [=] (juce::Graphics& g, juce::Rectangle<float> r)
        {
            g.setColour (fill);
            g.fillRoundedRectangle (r.reduced (0.5f), radius);
            g.setColour (edge);
            g.drawRoundedRectangle (r.reduced (0.5f), radius, 1.0f);
        };
    }

    Draw flat (juce::Colour fill)
    {
        return [=] (juce::Graphics& g, juce::Rectangle<float>) { g.fillAll (fill); };
    }

    Draw disc (juce::Colour fill)
    {
        return [=] (juce::Graphics& g, juce::Rectangle<float> r)
        {
            g.setColour (fill);
            g.fillEllipse (r.reduced (1.0f));
        };
    }
}

const std::vector<ArtPiece>& artCatalogue()
{
    using namespace Palette;

    static const std::vector<ArtPiece> pieces {
        { "Active.png",                40,   10, tileWithOutline (amber, amber, 2.0f) },
        { "BG.png",                  1280,  680, flat (darkTile) },
        { "black 1.png",               16,  104, tileWithOutline (darkTile, juce::Colours::black, 1.5f) },
        { "black_push 1.png",          16,  104, tileWithOutline (amber, juce::Colours::black, 1.5f) },
        { "button-off.png",            44,   24, tileWithOutline (tile, outline, 3.0f) },
        { "button-on.png",             44,   24, tileWithOutline (amber, outline, 3.0f) },
        { "comboBox_arror.png",         8,   26, flat (juce::Colours::transparentBlack) },
        { "CustomButton Bottom.png",   56,   58, disc (tile) },
        { "CustomButton Slider.png",   56,   58, disc (outline) },
        { "customButton top.png",      56,   58, disc (darkTile) },
        { "DropDown.png",             180,   26, tileWithOutline (tile, outline, 3.0f) },
        { "icon.png",                 512,  512, tileWithOutline (darkTile, amber, 64.0f) },
        { "joystick-1.png",            18,   18, disc (amber) },
        { "joystick-2.png",            54,   54, disc (tile) },
        { "joystick-bg.png",           88,   88, disc (darkTile) },
        { "keyButton 2.png",           32,   20, tileWithOutline (amber, outline, 3.0f) },
        { "keyButton.png",             32,   20, tileWithOutline (tile, outline, 3.0f) },
        { "keyField.png",             724,  160, flat (darkTile) },
        { "leftLongButton-Arror.png",   8,    6, flat (lightText) },
        { "leftLongButton-off.png",   110,   24, tileWithOutline (tile, outline, 3.0f) },
        { "leftLongButton-on.png",    110,   24, tileWithOutline (amber, outline, 3.0f) },
        { "leftShortButton-off.png",   96,   24, tileWithOutline (tile, outline, 3.0f) },
        { "leftShortButton-on.png",    96,   24, tileWithOutline (amber, outline, 3.0f) },
        { "light-off.png",             18,   18, disc (tile) },
        { "light-on.png",              18,   18, disc (amber) },
        { "light_knob.png",            56,  114, tileWithOutline (amber.withAlpha (0.25f), amber, 6.0f) },
        { "light_slider.png",          34,  114, tileWithOutline (amber.withAlpha (0.25f), amber, 6.0f) },
        { "lightbutton.png",           36,   24, tileWithOutline (tile, outline, 3.0f) },
        { "lightbutton_push.png",      36,   24, tileWithOutline (amber, outline, 3.0f) },
        { "MAC ICON-close.png",        14,   14, disc (valueRed) },
        { "MAC ICON-mini.png",         14,   14, disc (amber) },
        { "MAC Text-close.png",        14,   14, disc (valueRed) },
        { "MAC Text-mini.png",         14,   14, disc (amber) },
        { "Mute.png",                  32,   10, tileWithOutline (valueRed, valueRed, 2.0f) },
        { "Off.png",                   20,   10, tileWithOutline (tile, outline, 2.0f) },
        { "play&edit mode-off.png",   102,   30, tileWithOutline (tile, outline, 4.0f) },
        { "play&edit mode-on.png",    102,   30, tileWithOutline (amber.darker (0.4f), amber, 4.0f) },
        { "sign-off.png",              82,   24, tileWithOutline (tile, outline, 3.0f) },
        { "sign-on.png",               82,   24, tileWithOutline (amber, outline, 3.0f) },
        { "slider-1.png",              18,   68, tileWithOutline (darkTile, outline, 3.0f) },
        { "slider_Thumb.png",          18,   14, tileWithOutline (lightText, outline, 2.0f) },
        { "Switch Controller.png",     80,   26, tileWithOutline (tile, outline, 3.0f) },
        { "TextEditor-long.png",      156,   22, tileWithOutline (darkTile, outline, 3.0f) },
        { "TextEditor-Short.png",      50,   22, tileWithOutline (darkTile, outline, 3.0f) },
        { "TextEditor.png",            24,   14, tileWithOutline (darkTile, outline, 2.0f) },
        { "white 1.png",               20,  160, tileWithOutline (lightText, outline, 2.0f) },
        { "white 2.png",               20,  160, tileWithOutline (lightText, outline, 2.0f) },
        { "white 3.png",               20,  160, tileWithOutline (lightText, outline, 2.0f) },
        { "white 4.png",               20,  160, tileWithOutline (lightText, outline, 2.0f) },
        { "white_push 1.png",          20,  160, tileWithOutline (amber, outline, 2.0f) },
        { "white_push 2.png",          20,  160, tileWithOutline (amber, outline, 2.0f) },
        { "white_push 3.png",          20,  160, tileWithOutline (amber, outline, 2.0f) },
        { "white_push 4.png",          20,  160, tileWithOutline (amber, outline, 2.0f) },
        { "WIN-close.png",             14,   14, flat (valueRed) },
        { "WIN-mini.png",              14,   14, flat (tile) },
        { "WindowBackground.png",     482,  216, tileWithOutline (darkTile, outline, 8.0f) },
    };

    return pieces;
}
