#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CustomImageButton.h"
#include "controls/CustomPitchButton.h"
#include "controls/CustomSwitchButton.h"
#include "controls/NumTextEditor.h"
#include "controls/PianoKeyBoard.h"
#include "controls/TSlider.h"
#include "controls/VSlider.h"
#include "device/MidiBytes.h"
#include "device/PlayEvents.h"
#include "shell/surface/IncomingPlayIntake.h"
#include "shell/surface/PitchPanel.h"
#include "shell/surface/PlayEventSender.h"
#include "shell/surface/PlayTable.h"
#include "store/SettingsImage.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

// The Play Mode surface under the panels: nine knobs, nine faders and the
// volume fader with their value boxes, nine switches, the six buttons, the
// pitch pad and the on-screen keyboard, which it owns and lays out, with the
// art it paints under them. It shows the play table's row of the current
// zone. In Play Mode its controls play the keyboard through the link's Play
// Mode events: the knobs, faders, switches, buttons and the pad throttled by
// the sender's thread, the keys of the on-screen keyboard unthrottled, on the
// message thread as they are pressed and released. It shows the keyboard's
// own keys, volume and joystick, taken in by its intake; in Edit Mode a
// touched control opens its page and is lit. It is transparent: the owner
// paints the background underneath. The owner's link and mode flag outlive
// it. Message thread, but for handleIncoming (the MIDI input thread) and the
// sender's thread, which only reads the mode and sends.
//
// Each control's component ID names it: "knob 1" to "knob 9", "fader 1" to
// "fader 9", "volume", "knob box 1" to "knob box 9", "fader box 1" to
// "fader box 9", "switch 1" to "switch 9", the buttons by their texts "P1",
// "P2", "P3", "P4", "-" and "+", "pitch knob", "pitch pad" and "keyboard".
class PlayModeSurface : public juce::Component
{
public:
    static constexpr int controls = 9;

    // Where the surface lies in the main window. The places of its controls
    // and art are given in the window's coordinates, as is the pad's knob.
    static juce::Rectangle<int> areaInWindow() noexcept     { return { 0, 370, 1280, 310 }; }

    struct Outlets
    {
        // Edit Mode: the page and entry of a control, by controlId.
        std::function<void (int controlId, int entry)> showControl;
        // The keyboard changed its multi in Play Mode; on the message thread.
        std::function<void (int multi)> keyboardChangedMulti;
    };

    // Every control made, placed and at 0, the play table all 0.
    PlayModeSurface (PlayEvents& events, const std::atomic<bool>& playMode);
    ~PlayModeSurface() override;

    void paint (juce::Graphics& g) override;

    // The handlers of its controls, by controlId (a knob, fader or the volume
    // fader moved to 0 to 127; a button or switch pressed 127 or released 0).
    void controlMoved (int controlId, int value);
    void controlPressed (int controlId, int value);
    // The on-screen keyboard, by key index 0 to 87: in Play Mode the key's
    // event goes out now, on this thread, and is dropped while the link is
    // in an exchange.
    void keyDown (int key);
    void keyUp (int key);

    // One message received in Play Mode, on the MIDI input thread.
    void handleIncoming (const MidiBytes& bytes)    { intake.handle (bytes); }
    // No incoming message is handled from here on; waits for one under way.
    void closeIncoming()                            { intake.close(); }

    // Clears controlsReady, loads the play table (a fill below 0 loads it
    // from the multi's zones, else every entry is the fill), sets the surface
    // from the current zone's row and sets controlsReady again.
    void reloadPlayTable (int fill, const MultiBlock& multi);
    // The zone's row of the play table on the knobs and faders.
    void selectZone (int zone);
    void setSelectedControl (int controlId);
    // The knobs and faders answer to the pointer, in Play Mode.
    void setInteractive (bool interactive);
    // The keys that the keyboard lit go dark.
    void clearKeyHighlights()                       { pianoKeyboard->clearHighlights(); }

    // The sender runs while connected; once stopped it does not start again.
    void startSender();
    void wakeSender()                               { sender.wake(); }
    void stopSender();

    const PlayTable& getPlayTable() const noexcept  { return playTable; }
    // The controlId drawn lit; -1 for none.
    int getSelectedControl() const noexcept         { return selectedControl; }
    int getCurrentZone() const noexcept             { return currentZone; }

    // A press on a part that takes no focus leaves the focus where it is.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    Outlets outlets;

private:
    // What paint draws.
    struct PaintedArt
    {
        static PaintedArt load();
        juce::Image padBackground, padCentre, knobLight, faderLight;
    };

    void addButtons();
    void addPitchPad();
    void addSwitches();
    void addValueBoxes();
    void addKnobsAndFaders();
    void addKeyboard();
    // Adds the control with its component ID, at its place in the window.
    void place (juce::Component& control, const juce::String& id, juce::Rectangle<int> inWindow);

    // Sets the knobs and faders from a zone's row of the play table; atOnce
    // shows the values now instead of when the change notifications arrive.
    void showPlayTableRow (int zone, bool atOnce);
    // The knob or fader of a controlId; nullptr for the other controls.
    juce::Component* movingControl (int controlId) const noexcept;
    void showControl (int controlId, int entry);
    void padMoved (juce::Point<int> knobTopLeft);
    void padDragged();
    void padPressed (int screenX, int screenY);
    void showIncomingMoves (const IncomingPlayIntake::Moves& moves);
    void paintSelectedControl (juce::Graphics& g) const;
    // Where the highlight of a control is drawn, in the window; empty for none or a switch.
    static juce::Rectangle<int> highlightArea (int controlId) noexcept;
    static void paintLabels (juce::Graphics& g);

    PlayEvents& events;
    const std::atomic<bool>& playMode;

    bool controlsReady = false;                 // the controls' reports count
    int selectedControl = -1;                   // the controlId drawn lit; -1 for none
    int currentZone = 0;
    int lastPitchX = -1, lastPitchY = -1;
    bool padDragReported = false;               // the pad's page was opened for this drag
    PlayTable playTable;
    PaintedArt art;

    std::array<std::unique_ptr<CustomImageButton>, 6> surfaceButtons;
    CustomPitchButton pitchButton;
    PitchPanel pitchPanel;
    std::array<std::unique_ptr<CustomSwitchButton>, controls> switches;
    // The value boxes outlive the knobs and faders that show their values in them.
    std::array<std::unique_ptr<NumTextEditor>, controls> knobBoxes;
    std::array<std::unique_ptr<NumTextEditor>, controls> faderBoxes;
    std::array<std::unique_ptr<TSlider>, controls> knobs;
    std::array<std::unique_ptr<VSlider>, controls> faders;
    VSlider volumeFader { 0 };
    juce::MidiKeyboardState keyboardState;
    std::unique_ptr<PianoKeyBoard> pianoKeyboard;

    // Goes before the controls it lights: closed first, it waits for a message under way.
    IncomingPlayIntake intake;

    // Sends the throttled events while connected: one thread for the pending
    // control event and the pad's two axes, asleep while nothing is due.
    PlayEventSender sender;
    std::atomic<bool> senderStopped { false };

    JUCE_DECLARE_NON_COPYABLE (PlayModeSurface)
};
