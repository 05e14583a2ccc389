#pragma once

#include <juce_graphics/juce_graphics.h>

// The parts of the Play Mode surface: knob, fader, pitch pad, the keys of the
// on-screen keyboard and the highlights of a selected control. Each function
// fills the whole image area it is given.
namespace SurfaceArt
{
    using Area = juce::Rectangle<float>;

    // The knob's fixed base: its recess, value groove and scale.
    void knobBase (juce::Graphics& g, Area area);

    // The knob's cap, which turns over the base; its pointer is at twelve o'clock.
    void knobCap (juce::Graphics& g, Area area);

    // The value groove and scale alone.
    void knobScale (juce::Graphics& g, Area area);

    void faderTrack (juce::Graphics& g, Area area);
    void faderThumb (juce::Graphics& g, Area area);

    // The amber frame behind a selected control.
    void highlight (juce::Graphics& g, Area area);

    void padWell (juce::Graphics& g, Area area);
    void padGate (juce::Graphics& g, Area area);
    void padKnob (juce::Graphics& g, Area area);

    // A white key; a black key cuts into it on the sides given.
    void whiteKey (juce::Graphics& g, Area area, bool blackOnLeft, bool blackOnRight, bool pressed);
    void blackKey (juce::Graphics& g, Area area, bool pressed);

    // A plain bed of keys, for an image no view uses.
    void keyBed (juce::Graphics& g, Area area);
}
