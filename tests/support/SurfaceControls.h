/*
 * Lookups, by component ID, of the Play Mode surface's controls and the title strip's buttons,
 * under any root that contains them. Numbered controls take a zero-based index and turn it into
 * their one-based ID. inWindow converts a control's bounds so that the surface's children come out
 * in window coordinates.
 */
#pragma once

#include "support/ComponentTree.h"

#include "controls/CustomImageButton.h"
#include "controls/CustomPitchButton.h"
#include "controls/CustomSwitchButton.h"
#include "controls/CustomSysButton.h"
#include "controls/NumTextEditor.h"
#include "controls/PianoKeyBoard.h"
#include "controls/TSlider.h"
#include "controls/VSlider.h"
#include "shell/surface/PitchPanel.h"
#include "shell/surface/PlayModeSurface.h"

// The Play Mode surface and its controls, and the title strip's buttons,
// found under a root (the main component, or the surface itself) by their
// component IDs. Indices count from 0, as the controls' ids do.
namespace SurfaceControls
{
    // The IDs count from 1, so numbered ("knob", 7) gives "knob 8" and index 0 gives "knob 1".
    inline juce::String numbered (const char* name, int index)   { return juce::String (name) + " " + juce::String (index + 1); }

    // The surface is found by its type alone, with no ID.
    inline PlayModeSurface& surfaceOf (juce::Component& root)    { return ComponentTree::get<PlayModeSurface> (root); }

    inline TSlider& knob (juce::Component& root, int index)              { return ComponentTree::get<TSlider> (root, numbered ("knob", index)); }
    inline VSlider& fader (juce::Component& root, int index)             { return ComponentTree::get<VSlider> (root, numbered ("fader", index)); }
    // There is one volume fader, so its ID carries no number.
    inline VSlider& volumeFader (juce::Component& root)                  { return ComponentTree::get<VSlider> (root, "volume"); }
    inline NumTextEditor& knobBox (juce::Component& root, int index)     { return ComponentTree::get<NumTextEditor> (root, numbered ("knob box", index)); }
    inline NumTextEditor& faderBox (juce::Component& root, int index)    { return ComponentTree::get<NumTextEditor> (root, numbered ("fader box", index)); }
    inline CustomSwitchButton& switchButton (juce::Component& root, int index) { return ComponentTree::get<CustomSwitchButton> (root, numbered ("switch", index)); }
    inline CustomPitchButton& pitchButton (juce::Component& root)        { return ComponentTree::get<CustomPitchButton> (root, "pitch knob"); }
    inline PitchPanel& pitchPanel (juce::Component& root)                { return ComponentTree::get<PitchPanel> (root, "pitch pad"); }
    inline PianoKeyBoard& pianoKeyboard (juce::Component& root)          { return ComponentTree::get<PianoKeyBoard> (root, "keyboard"); }

    // "P1", "P2", "P3", "P4", "-", "+".
    inline CustomImageButton& surfaceButton (juce::Component& root, int index)
    {
        // The index must be 0 to 5: 0 gives the "P1" button, 4 the "-" button and 5 the "+"
        // button.
        const char* const texts[] = { "P1", "P2", "P3", "P4", "-", "+" };
        return ComponentTree::get<CustomImageButton> (root, texts[index]);
    }

    // These title strip buttons are found only under a root that holds them, such as the main
    // component.
    inline CustomImageButton& playModeButton (juce::Component& root)     { return ComponentTree::get<CustomImageButton> (root, "play mode"); }
    inline CustomImageButton& editModeButton (juce::Component& root)     { return ComponentTree::get<CustomImageButton> (root, "edit mode"); }
    inline CustomSysButton& closeButton (juce::Component& root)          { return ComponentTree::get<CustomSysButton> (root, "close"); }

    // A control's bounds in the window: the surface's controls are placed in it.
    inline juce::Rectangle<int> inWindow (const juce::Component& control)
    {
        // getBounds is relative to the control's parent.
        auto bounds = control.getBounds();

        // Only a direct child of the surface is shifted by the surface's place in the window. For
        // example, a knob at (10, 20) in a surface whose area starts at (x, y) ends up at (10 + x,
        // 20 + y).
        if (dynamic_cast<const PlayModeSurface*> (control.getParentComponent()) != nullptr)
            bounds += PlayModeSurface::areaInWindow().getPosition();

        return bounds;
    }

    // The top-left corner of the rectangle that inWindow gives.
    inline juce::Point<int> positionInWindow (const juce::Component& control)   { return inWindow (control).getPosition(); }
}
