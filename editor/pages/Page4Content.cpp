/*
 * Page 4 edits a mode byte and a chord entry for each key of the zone record. The key box only
 * picks the key shown; keyChanged then points the mode box at that key's mode byte and rebinds the
 * chord editor to that key's entry. A change of the mode box writes the user's choice and shows
 * the chord editor only in chord mode. The chord editor's bindings hold offsets within one key's
 * entry, so a single set of bindings serves every key.
 */
#include "pages/Page4Content.h"

#include "controls/CustomComboBoxItemList.h"
#include "pages/ItemNames.h"
#include "pages/PageTexts.h"
#include "resources/EmbeddedResources.h"

namespace
{
    // The key box's highest item index; the first assert ties the key box's item count to the
    // record's key count.
    constexpr int lastKey = ItemNames::keyCount - 1;

    static_assert (ItemNames::keyCount == ZoneBlock::keys);
    // The mode bytes must end before the first chord entry, and the last key's entry must end
    // inside the zone record, or a binding would reach past its bytes.
    static_assert (Page4Content::modeOffset (lastKey) < Page4Content::chordOffset (0), "the modes run into the chords");
    static_assert (Page4Content::chordOffset (lastKey) + ZoneBlock::keyEntrySize <= ZoneBlock::size,
                   "the last chord runs past the zone record");

    // Within one key's entry: note n at 2n, its velocity at 2n + 1.
    constexpr size_t noteOffset (int note) noexcept       { return 2 * (size_t) note; }
    // Example: note 3 lives at byte 6 of the key's entry and its velocity at byte 7.
    constexpr size_t velocityOffset (int note) noexcept   { return 2 * (size_t) note + 1; }

    // The last note's velocity, byte 15, must fall inside one key entry.
    static_assert (velocityOffset (Page4Content::ChordComponent::noteCount - 1) < ZoneBlock::keyEntrySize);

    const PageText page4Texts[] = {
        { "Key Number", { 50,  70, 100, 22 } },
        { "Key Mode",   { 50, 110, 100, 22 } },
    };

    // The mode box's setting is named by its caption.
    const char* const modeSettingName = page4Texts[1].text;

    // Item ids are index + 1, so index 0 is keyMode and index 1 is chordMode, matching KeyMode.
    const char* const modeNames[] = { "Key", "Chord" };

    // The chord editor covers the page from this x to the right edge.
    constexpr int chordEditorX = 370;

    bool validKey (int key) noexcept    { return key >= 0 && key <= lastKey; }

    // Where note n of the chord editor stands: two columns of four.
    struct NotePlace
    {
        int column, y;
    };

    // Example: note index 5 (drawn as Note 6) gives column 1 and y = 70 + 48 × 1 = 118, beside
    // note index 1.
    NotePlace notePlace (int note)
    {
        return { note / 4, 70 + 48 * (note % 4) };
    }
}

//==============================================================================
Page4Content::ChordComponent::ChordComponent()
{
    // One background picture serves all eight velocity fields.
    const auto background = juce::ImageCache::getFromMemory (BinaryData::TextEditorShort_png, BinaryData::TextEditorShort_pngSize);

    for (int n = 0; n < noteCount; ++n)
    {
        const auto [column, y] = notePlace (n);
        const int x = columnWidth * column;

        auto& label = *velocityLabels.add (new juce::Label (juce::String(), "Vel"));
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, PageStyle::labelColour);
        label.setFont (juce::Font (PageStyle::fontHeight));
        label.setBounds (196 + x, y, 50, rowHeight);

        auto& box = *noteBoxes.add (new ChordComboBox());
        box.addNoteItems();
        box.setIndexMode (false);
        box.setBounds (120 + x, y, 70, rowHeight);

        auto& field = *velocityFields.add (new NumTextEditor());
        field.minValue = 1;
        field.setBackgroundImage (background);
        // A fully transparent outline leaves only the background picture around the field.
        field.setColour (juce::TextEditor::outlineColourId, juce::Colours::white.withAlpha ((juce::uint8) 0));
        field.setBounds (250 + x, y, 70, rowHeight);

        box.setVelocityControls (&field, &label);

        addAndMakeVisible (label);
        addAndMakeVisible (box);
        addAndMakeVisible (field);

        const auto note = "Chord Note " + juce::String (n + 1);
        // Bindings hold offsets within one key's entry; bindChord adds the entry's start, so note
        // index 2 of key 10 binds to chordOffset(10) + 4.
        entryBindings.add (box, noteOffset (n), note);
        entryBindings.add (field, velocityOffset (n), note + " Velocity");
    }
}

Page4Content::ChordComponent::~ChordComponent() = default;

void Page4Content::ChordComponent::setImageWriter (ImageWriter* writer)
{
    entryBindings.setWriter (writer);
}

void Page4Content::ChordComponent::bindChord (int key)
{
    // A null zone or a key outside 0 to lastKey unbinds every note and velocity.
    entryBindings.bindTo (zoneData != nullptr && validKey (key) ? zoneData + chordOffset (key) : nullptr);
}

void Page4Content::ChordComponent::paint (juce::Graphics& g)
{
    g.setColour (PageStyle::labelColour);
    g.setFont (juce::Font (PageStyle::fontHeight));

    for (int n = 0; n < noteCount; ++n)
    {
        const auto [column, y] = notePlace (n);
        g.drawText (juce::String::formatted ("Note %d", n + 1), 66 + columnWidth * column, y, 50, rowHeight,
                    juce::Justification::centredLeft, false);
    }
}

void Page4Content::ChordComponent::mouseDown (const juce::MouseEvent&)
{
    // A click on the editor's background takes keyboard focus from every component.
    juce::Component::unfocusAllComponents();
}

// A list left open would still take a choice.
void Page4Content::ChordComponent::enablementChanged()
{
    if (! isEnabled())
        for (auto* box : noteBoxes)
            box->closeItemList();
}

//==============================================================================
Page4Content::Page4Content()
{
    // The chord editor starts hidden; only modeChanged shows it, when chord mode is selected.
    addAndMakeVisible (chordEditor);
    chordEditor.setVisible (false);
    addComboBoxs();
}

Page4Content::~Page4Content() = default;

void Page4Content::addComboBoxs()
{
    auto& keyBox = *keyBoxes.add (new CustomComboBox());
    auto& modeBox = *keyBoxes.add (new CustomComboBox());

    keyBox.clear (juce::dontSendNotification);
    keyBox.addItemList (ItemNames::keyNames(), 1);
    keyBox.setBounds (140, 70, 150, rowHeight);
    keyBox.onChange = [this] { keyChanged(); };

    modeBox.clear (juce::dontSendNotification);

    for (int mode = 0; mode < 2; ++mode)
        modeBox.addItem (modeNames[mode], mode + 1);

    modeBox.setBounds (140, 110, 150, rowHeight);
    modeBox.onChange = [this] { modeChanged(); };

    for (auto* box : keyBoxes)
    {
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
        box->setColour (juce::ComboBox::outlineColourId, juce::Colours::white.withAlpha ((juce::uint8) 0));
        addAndMakeVisible (box);
    }
}

void Page4Content::setImageWriter (ImageWriter* writer)
{
    // Only the mode box gets the writer; the key box writes no byte.
    keyBoxes[1]->setWriter (writer, modeSettingName);
    chordEditor.setImageWriter (writer);
}

// Binding the mode box shows the key's mode; its change then shows or hides
// the chord editor.
void Page4Content::updateContent()
{
    // The chord editor needs the zone pointer before bindChord, which checks it.
    chordEditor.zoneData = zoneData;

    if (zoneData == nullptr)
    {
        // Unbinding the mode box and the chord leaves no control pointing at a released zone.
        keyBoxes[1]->setValuePtr (nullptr);
        chordEditor.bindChord (-1);
        return;
    }

    // No selection (-1) becomes key 0; the direct keyChanged call binds at once, while the async
    // notification, sent only if the index changes, runs keyChanged again later.
    const int key = juce::jmax (0, keyBoxes[0]->getSelectedItemIndex());
    keyBoxes[0]->setSelectedItemIndex (key, juce::sendNotificationAsync);
    keyChanged();
}

void Page4Content::selectKey (int key)
{
    if (validKey (key))
        keyBoxes[0]->setSelectedItemIndex (key, juce::sendNotificationAsync);
}

void Page4Content::setEditable (bool editable)
{
    // The key box stays enabled so a read-only page can still browse keys.
    keyBoxes[0]->setEnabled (true);
    keyBoxes[1]->setEnabled (editable);
    chordEditor.setEnabled (editable);

    if (! editable)
        keyBoxes[1]->closeItemList();
}

void Page4Content::keyChanged()
{
    const int key = keyBoxes[0]->getSelectedItemIndex();

    if (zoneData == nullptr || ! validKey (key))
        return;

    // Example: key 0 binds the mode box to byte ZoneBlock::keyModes, key 1 to the byte after it.
    keyBoxes[1]->setValuePtr (zoneData + modeOffset (key));
    chordEditor.bindChord (key);
}

// Writes only the user's choice; what a binding shows only shows or hides the chords.
void Page4Content::modeChanged()
{
    auto& modeBox = *keyBoxes[1];
    const int mode = modeBox.getSelectedItemIndex();

    // Nothing happens while no key or no mode is selected.
    if (keyBoxes[0]->getSelectedItemIndex() < 0 || mode < 0)
        return;

    // A disabled mode box never writes, so a read-only page only shows the mode.
    if (modeBox.isUserChoice() && modeBox.isEnabled())
        modeBox.writeValue (mode);

    // Any mode other than chord, including plain key mode, hides the chord editor.
    chordEditor.setVisible (mode == chordMode);
}

void Page4Content::resized()
{
    chordEditor.setBounds (chordEditorX, 0, getWidth() - chordEditorX, getHeight());
}

void Page4Content::paint (juce::Graphics& g)
{
    // Paints the Key Number and Key Mode captions at their fixed places.
    paintPageTexts (g, page4Texts, pageFont);
}
