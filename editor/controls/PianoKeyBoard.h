#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <functional>
#include <future>

// The 88-key keyboard, A0 to C8, drawn from the key images. It does its own
// hit testing and reports presses and releases through its outlets instead of
// playing notes. setDownKey and setUpKey mark keys the keyboard reports as
// played; they may be called from any thread. Everything else, the outlets
// included, runs on the message thread; the first frame's keys are drawn on
// a thread of their own, which paint and the destructor wait for.
class PianoKeyBoard : public juce::MidiKeyboardComponent,
                      private juce::AsyncUpdater
{
public:
    static constexpr int keyCount = 88;

    // A key pressed and then released with the mouse, by key index 0 to 87
    // (MIDI note number - 21); the release reports the key of the press.
    struct Outlets
    {
        std::function<void (int key)> keyDown;
        std::function<void (int key)> keyUp;
    };

    // Where a key is drawn: its MIDI note and its left edge in pixels.
    struct KeyPlace
    {
        int note;
        int x;
    };

    PianoKeyBoard (juce::MidiKeyboardState& keyboardState, Orientation keyboardOrientation);
    ~PianoKeyBoard() override;

    // Key index 0 to 87; other indices change nothing.
    void setDownKey (int key);
    void setUpKey (int key);
    void clearHighlights();
    bool isHighlighted (int key) const noexcept;

    // The MIDI note under the point by the keyboard's own hit test, else -1.
    int noteAt (juce::Point<int> position) const;

    int getPressedKey() const noexcept                       { return pressedKey; }
    const juce::Array<KeyPlace>& getWhiteKeys() const noexcept { return whiteKeys; }
    const juce::Array<KeyPlace>& getBlackKeys() const noexcept { return blackKeys; }

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour noteFillColour) override;

    Outlets outlets;

private:
    void handleAsyncUpdate() override;
    bool isShownDown (int note) const noexcept;
    int whiteImageIndex (int note, bool down) const noexcept;   // into keyImages

    // The first frame's keys, all up, drawn on a thread of their own at the
    // keyboard's place in its window while the rest of the window is built.
    struct FirstFrame
    {
        juce::Point<int> origin;
        juce::Rectangle<int> size;
        juce::Image image;   // the window's area from its top left to the keyboard's bottom right
    };

    void parentHierarchyChanged() override;
    // Reads only what the constructor set: the first frame's thread calls it too.
    void drawKeys (juce::Graphics& g, float height, const std::function<bool (int note)>& isDown) const;
    // Whether this paint would draw the prepared pixels.
    bool canShow (const FirstFrame& prepared, juce::Graphics& g) const;

    juce::Array<KeyPlace> whiteKeys;   // ascending
    juce::Array<KeyPlace> blackKeys;   // ascending
    juce::Array<juce::Image> keyImages;
    bool firstFramePrepared = false;
    std::future<FirstFrame> firstFrame;
    int pressedKey = -1;
    std::array<std::atomic<bool>, keyCount> highlight {};

    int highestNote = 108;
    int lowestNote = 21;
    int keyWidth = 21;
    int keyGap = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKeyBoard)
};
