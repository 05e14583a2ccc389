/*
 * Builds one fixed list of art pieces, each pairing a file name with two numbers and a drawing
 * function that takes a graphics context and an area. The helpers in the unnamed namespace bind a
 * flag, a word or a key shape into a Draw closure, so many entries can share one ControlArt,
 * SurfaceArt or WindowArt routine in different states. The list is built on the first call to
 * artCatalogue and returned by const reference afterwards, so callers only read it.
 */
#include "ArtCatalogue.h"

#include "ControlArt.h"
#include "IconArt.h"
#include "SurfaceArt.h"
#include "WindowArt.h"

namespace
{
    using Draw = std::function<void (juce::Graphics&, juce::Rectangle<float>)>;
    using Area = juce::Rectangle<float>;

    // Captures the pointer, not a copy of the text, so the characters must outlive every call of
    // the closure; the string literals in the list below do, having static storage.
    Draw word (const char* text)
    {
        return [text] (juce::Graphics& g, Area area) { ControlArt::stateWord (g, area, text); };
    }

    // Each of these binds a single flag by value, so the closure keeps the state chosen in the
    // list; for example, button (true) always draws the "on" look whatever area it is given.
    Draw button (bool on)    { return [on] (juce::Graphics& g, Area area) { ControlArt::button (g, area, on); }; }
    Draw zoneTab (bool on)   { return [on] (juce::Graphics& g, Area area) { ControlArt::zoneTab (g, area, on); }; }
    Draw mode (bool on)      { return [on] (juce::Graphics& g, Area area) { ControlArt::modeButton (g, area, on); }; }
    Draw pad (bool down)     { return [down] (juce::Graphics& g, Area area) { ControlArt::pad (g, area, down); }; }
    Draw lamp (bool on)      { return [on] (juce::Graphics& g, Area area) { ControlArt::stateLamp (g, area, on); }; }
    Draw black (bool down)   { return [down] (juce::Graphics& g, Area area) { SurfaceArt::blackKey (g, area, down); }; }
    Draw square (bool close) { return [close] (juce::Graphics& g, Area area) { ControlArt::windowSquare (g, area, close); }; }

    // Kept apart from pad: the same down flag goes to ControlArt::selectedPad instead, for the
    // lightbutton entries.
    Draw selectedPad (bool down)
    {
        return [down] (juce::Graphics& g, Area area) { ControlArt::selectedPad (g, area, down); };
    }

    // Both flags are bound; the four MAC entries use all four combinations of close and symbol.
    Draw windowDot (bool close, bool symbol)
    {
        return [close, symbol] (juce::Graphics& g, Area area) { ControlArt::windowDot (g, area, close, symbol); };
    }

    // The four white key shapes: where the black keys cut in.
    enum class Cut { right, both, left, none };

    // Turns the one Cut value into the two booleans SurfaceArt::whiteKey takes, worked out once
    // here rather than on every draw.
    Draw white (Cut cut, bool down)
    {
        // Cut::both sets both sides, so for example Cut::right gives left false and right true,
        // and Cut::none gives both false.
        const auto left = cut == Cut::left || cut == Cut::both;
        const auto right = cut == Cut::right || cut == Cut::both;
        return [left, right, down] (juce::Graphics& g, Area area) { SurfaceArt::whiteKey (g, area, left, right, down); };
    }
}

// The static list is initialised once on the first call, and C++ makes that first initialisation
// safe if calls race; every later call returns the same object.
const std::vector<ArtPiece>& artCatalogue()
{
    // Several names share one drawer with different numbers: button (false) serves button-off,
    // leftLongButton-off and leftShortButton-off, and ControlArt::field serves the three
    // TextEditor entries, so changing one of those routines changes every file that uses it.
    static const std::vector<ArtPiece> pieces {
        { "Active.png",                40,   10, word ("Active") },
        { "BG.png",                  1280,  680, WindowArt::windowBackground },
        { "black 1.png",               16,  104, black (false) },
        { "black_push 1.png",          16,  104, black (true) },
        { "button-off.png",            44,   24, button (false) },
        { "button-on.png",             44,   24, button (true) },
        { "comboBox_arror.png",         8,   26, ControlArt::selectorArrow },
        { "CustomButton Bottom.png",   56,   58, SurfaceArt::knobBase },
        { "CustomButton Slider.png",   56,   58, SurfaceArt::knobScale },
        { "customButton top.png",      56,   58, SurfaceArt::knobCap },
        { "DropDown.png",             180,   26, ControlArt::selector },
        { "icon.png",                 512,  512, IconArt::editor },
        { "joystick-1.png",            18,   18, SurfaceArt::padKnob },
        { "joystick-2.png",            54,   54, SurfaceArt::padGate },
        { "joystick-bg.png",           88,   88, SurfaceArt::padWell },
        { "keyButton 2.png",           32,   20, pad (true) },
        { "keyButton.png",             32,   20, pad (false) },
        { "keyField.png",             724,  160, SurfaceArt::keyBed },
        { "leftLongButton-Arror.png",   8,    6, ControlArt::pointer },
        { "leftLongButton-off.png",   110,   24, button (false) },
        { "leftLongButton-on.png",    110,   24, button (true) },
        { "leftShortButton-off.png",   96,   24, button (false) },
        { "leftShortButton-on.png",    96,   24, button (true) },
        { "light-off.png",             18,   18, lamp (false) },
        { "light-on.png",              18,   18, lamp (true) },
        { "light_knob.png",            56,  114, SurfaceArt::highlight },
        { "light_slider.png",          34,  114, SurfaceArt::highlight },
        { "lightbutton.png",           36,   24, selectedPad (false) },
        { "lightbutton_push.png",      36,   24, selectedPad (true) },
        { "MAC ICON-close.png",        14,   14, windowDot (true, false) },
        { "MAC ICON-mini.png",         14,   14, windowDot (false, false) },
        { "MAC Text-close.png",        14,   14, windowDot (true, true) },
        { "MAC Text-mini.png",         14,   14, windowDot (false, true) },
        { "Mute.png",                  32,   10, word ("Mute") },
        { "Off.png",                   20,   10, word ("Off") },
        { "play&edit mode-off.png",   102,   30, mode (false) },
        { "play&edit mode-on.png",    102,   30, mode (true) },
        { "sign-off.png",              82,   24, zoneTab (false) },
        { "sign-on.png",               82,   24, zoneTab (true) },
        { "slider-1.png",              18,   68, SurfaceArt::faderTrack },
        { "slider_Thumb.png",          18,   14, SurfaceArt::faderThumb },
        { "Switch Controller.png",     80,   26, ControlArt::selector },
        { "TextEditor-long.png",      156,   22, ControlArt::field },
        { "TextEditor-Short.png",      50,   22, ControlArt::field },
        { "TextEditor.png",            24,   14, ControlArt::field },
        { "white 1.png",               20,  160, white (Cut::right, false) },
        { "white 2.png",               20,  160, white (Cut::both, false) },
        { "white 3.png",               20,  160, white (Cut::left, false) },
        { "white 4.png",               20,  160, white (Cut::none, false) },
        { "white_push 1.png",          20,  160, white (Cut::right, true) },
        { "white_push 2.png",          20,  160, white (Cut::both, true) },
        { "white_push 3.png",          20,  160, white (Cut::left, true) },
        { "white_push 4.png",          20,  160, white (Cut::none, true) },
        { "WIN-close.png",             14,   14, square (true) },
        { "WIN-mini.png",              14,   14, square (false) },
        { "WindowBackground.png",     482,  216, WindowArt::dialogBackground },
    };

    // Returned by reference to the static, so the reference stays valid for the rest of the
    // program.
    return pieces;
}
