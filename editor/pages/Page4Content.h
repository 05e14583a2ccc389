#pragma once

#include "controls/CustomComboBox.h"
#include "controls/NumTextEditor.h"
#include "pages/ChordComboBox.h"
#include "pages/PageBindings.h"
#include "pages/PageContent.h"
#include "store/SettingsImage.h"

// Zone page 4: whether each of the 88 keys plays its own note or a chord,
// and the chord's up to eight notes with their velocities. The key box only
// chooses the key shown; it is bound to no byte.
class Page4Content : public PageContent
{
public:
    // The chord of one key: eight (note, velocity) pairs.
    class ChordComponent : public juce::Component
    {
    public:
        static constexpr int noteCount = 8;

        ChordComponent();
        ~ChordComponent() override;

        // What the notes and velocities write through (nullptr: straight into the bytes).
        void setImageWriter (ImageWriter* writer);

        // Binds the notes and velocities to key k's entry of the zone shown.
        void bindChord (int key);

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void enablementChanged() override;

        uint8_t* zoneData = nullptr;

    private:
        juce::OwnedArray<ChordComboBox> noteBoxes;
        juce::OwnedArray<NumTextEditor> velocityFields;
        juce::OwnedArray<juce::Label> velocityLabels;
        int columnWidth = 360;
        int rowHeight = 26;

        PageBindings entryBindings;     // offsets within one key's entry

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordComponent)
    };

    // Where key k's bytes lie in the zone record.
    static constexpr size_t modeOffset (int key) noexcept   { return ZoneBlock::keyModes + (size_t) key; }
    static constexpr size_t chordOffset (int key) noexcept  { return ZoneBlock::keyTable + ZoneBlock::keyEntrySize * (size_t) key; }

    enum KeyMode { keyMode, chordMode };

    Page4Content();
    ~Page4Content() override;

    void addComboBoxs() override;
    void updateContent() override;
    void setImageWriter (ImageWriter* writer) override;

    // Shows key k (0 to 87): its mode and chord follow once the change is delivered.
    void selectKey (int key);

    // The key box stays usable; the mode box and the chord editor edit only when editable.
    void setEditable (bool editable);

    CustomComboBox& keyBox() noexcept               { return *keyBoxes[0]; }
    CustomComboBox& modeBox() noexcept              { return *keyBoxes[1]; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void keyChanged();
    void modeChanged();

    ChordComponent chordEditor;
    juce::OwnedArray<CustomComboBox> keyBoxes;     // the key box, then the mode box
    int rowHeight = 22;
    juce::Font pageFont { 13.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page4Content)
};
