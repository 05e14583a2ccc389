#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CustomImageButton.h"
#include "controls/CustomPitchButton.h"
#include "controls/CustomSwitchButton.h"
#include "controls/NumTextEditor.h"
#include "controls/PianoKeyBoard.h"
#include "controls/TSlider.h"
#include "controls/VSlider.h"
#include "controls/keyCallback.h"
#include "device/MidiBytes.h"
#include "device/QZ61ADevice.h"
#include "shell/surface/PitchPanel.h"
#include "shell/surface/PlayEventSender.h"
#include "shell/surface/PlayTable.h"
#include "store/SettingsImage.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// The Play Mode surface under the panels: nine knobs, nine faders and the
// volume fader with their value boxes, nine switches, the six buttons, the
// pitch pad and the on-screen keyboard, at their fixed places on the main
// component, with the art it paints under them and the play table of the
// knobs' and faders' values per zone. In Play Mode its controls play the
// keyboard through the link, throttled by the sender's thread, and it shows
// the keyboard's own keys, volume and joystick; in Edit Mode a touched
// control opens its page and is lit. It uses the owner's link and mode flag,
// which outlive it. Message thread, but for handleIncoming (the MIDI input
// thread) and the sender's thread, which only reads the mode and sends.
class PlayModeSurface
{
public:
    static constexpr int controls = 9;

    struct Outlets
    {
        // Edit Mode: the page and entry of a control, by controlId.
        std::function<void (int controlId, int entry)> showControl;
        // The keyboard changed its multi in Play Mode; on the message thread.
        std::function<void (int multi)> keyboardChangedMulti;
    };

    PlayModeSurface (QZ61ADevice& device, const std::atomic<bool>& playMode);
    ~PlayModeSurface();

    // The buttons, the pitch pad and the switches; then, above the title
    // strip's window buttons, the value boxes, knobs and faders; last the
    // on-screen keyboard, whose key presses go to keys.
    void addButtonsTo (juce::Component& window);
    void addValueControlsTo (juce::Component& window);
    void addKeyboardTo (juce::Component& window, keyCallback& keys);

    void paint (juce::Graphics& g) const;

    // The reports of its controls, by controlId (a knob, fader or the volume
    // fader moved to 0 to 127; a button or switch pressed 127 or released 0).
    void controlMoved (int controlId, int value);
    void controlPressed (int controlId, int value);
    // The on-screen keyboard, by key index 0 to 87.
    void keyDown (int key);
    void keyUp (int key);

    // One message received in Play Mode, on the MIDI input thread.
    void handleIncoming (const MidiBytes& bytes);
    // No incoming message is handled from here on; waits for one under way.
    void closeIncoming();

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
    void clearKeyHighlights()                   { pianoKeyboard->clearHighlights(); }

    // The sender runs while connected.
    void startSender();
    void wakeSender()                           { sender->wake(); }
    void stopSender();

    TSlider& getKnob (int index) const noexcept                 { return *knobs[(size_t) index]; }
    VSlider& getFader (int index) const noexcept                { return *faders[(size_t) index]; }
    VSlider& getVolumeFader() noexcept                          { return volumeFader; }
    NumTextEditor& getKnobBox (int index) const noexcept        { return *knobBoxes[(size_t) index]; }
    NumTextEditor& getFaderBox (int index) const noexcept       { return *faderBoxes[(size_t) index]; }
    CustomSwitchButton& getSwitch (int index) const noexcept    { return *switches[(size_t) index]; }
    // "P1", "P2", "P3", "P4", "-", "+".
    CustomImageButton& getSurfaceButton (int index) const noexcept { return *surfaceButtons[(size_t) index]; }
    CustomPitchButton& getPitchButton() noexcept                { return pitchButton; }
    PitchPanel& getPitchPanel() noexcept                        { return pitchPanel; }
    PianoKeyBoard& getPianoKeyboard() noexcept                  { return *pianoKeyboard; }
    const PlayTable& getPlayTable() const noexcept              { return playTable; }
    int getSelectedControl() const noexcept                     { return selectedControl; }
    int getCurrentZone() const noexcept                         { return currentZone; }

    Outlets outlets;

private:
    // What paint draws.
    struct PaintedArt
    {
        static PaintedArt load();
        juce::Image padBackground, padCentre, knobLight, faderLight;
    };

    // Sets the knobs and faders from a zone's row of the play table; atOnce
    // shows the values now instead of when the change notifications arrive.
    void showPlayTableRow (int zone, bool atOnce);
    // The knob or fader of a controlId; nullptr for the other controls.
    juce::Component* movingControl (int controlId) const noexcept;
    void showControl (int controlId, int entry);
    void padMoved (juce::Point<int> knobTopLeft);
    void padDragged();
    void padPressed (int screenX, int screenY);
    void processPlayModeData (const MidiBytes& bytes);
    void showIncomingMoves();
    void paintSelectedControl (juce::Graphics& g) const;
    // Where the highlight of a control is drawn; empty for none or a switch.
    static juce::Rectangle<int> highlightArea (int controlId) noexcept;
    static void paintLabels (juce::Graphics& g);

    QZ61ADevice& device;
    const std::atomic<bool>& playMode;
    juce::Component* host = nullptr;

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

    // The keyboard's own moves, from the MIDI input thread: the newest of each
    // kind is kept and one update at a time shows them on the message thread.
    std::atomic<int> incomingPitchX { 64 }, incomingPitchY { 64 };
    std::atomic<int> incomingVolume { -1 };                 // 0 to 100, -1 for none new
    std::atomic<int> incomingKnobPosition { -1 };           // x << 16 | y, -1 for none new
    std::atomic<int> incomingMulti { -1 };                  // -1 for none new
    std::atomic<bool> incomingUpdatePosted { false };
    std::mutex incomingLock;                                // held while a message is handled
    bool incomingOpen = true;                               // under incomingLock
    std::atomic<bool> senderStopped { false };

    JUCE_DECLARE_WEAK_REFERENCEABLE (PlayModeSurface)
    // Made here, on the message thread, and copied by the MIDI input thread.
    const juce::WeakReference<PlayModeSurface> self { this };

    // Sends the throttled events while connected: one thread for the pending
    // control event and the pad's two axes, asleep while nothing is due.
    std::unique_ptr<PlayEventSender> sender;

    JUCE_DECLARE_NON_COPYABLE (PlayModeSurface)
};
