#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's buttons, tabs, fields, selectors, lamps and window buttons.
// Each function fills the whole image area it is given.
namespace ControlArt
{
    using Area = juce::Rectangle<float>;

    // A push button of the pages and dialogs; "on" marks the selected one.
    void button (juce::Graphics& g, Area area, bool on);

    // A zone tab: the current one is underlined in amber.
    void zoneTab (juce::Graphics& g, Area area, bool on);

    // A mode button of the title strip, with its mode lamp.
    void modeButton (juce::Graphics& g, Area area, bool on);

    // A pad of the surface (programmable buttons, switches).
    void pad (juce::Graphics& g, Area area, bool pressed);

    // A surface switch marked as selected: the pad inside an amber halo.
    void selectedPad (juce::Graphics& g, Area area, bool pressed);

    // The recessed background of a number field.
    void field (juce::Graphics& g, Area area);

    // The body of a selector box; the box draws it two pixels above its top.
    void selector (juce::Graphics& g, Area area);

    // The selector's arrow, centred on the body.
    void selectorArrow (juce::Graphics& g, Area area);

    // A small arrow pointing right.
    void pointer (juce::Graphics& g, Area area);

    // The zone state lamp.
    void stateLamp (juce::Graphics& g, Area area, bool on);

    // A state caption: the word in the caption colour.
    void stateWord (juce::Graphics& g, Area area, const char* word);

    // The round window buttons of the title strip, with or without symbol.
    void windowDot (juce::Graphics& g, Area area, bool close, bool symbol);

    // Square window buttons with their symbols.
    void windowSquare (juce::Graphics& g, Area area, bool close);
}
