/*
 * Builds one window-sized component that draws the background art and a caption above each
 * control, places every kind of control in it at fixed bounds, and puts each one into a state.
 * Some states are set through fields before the window is shown. Others are set with synthetic
 * mouse events once it is on screen. The gallery owns every placed control and hands back a typed
 * reference, so the test can keep configuring it. After a first snapshot, the states that need a
 * real pointer held down are photographed one at a time and pasted over the same spot in that
 * picture.
 */
#include <gtest/gtest.h>

#include "RealPointer.h"
#include "SyntheticMouse.h"
#include "controls/CustomCheckButton.h"
#include "controls/CustomComboBox.h"
#include "controls/CustomImageButton.h"
#include "controls/CustomPitchButton.h"
#include "controls/CustomSwitchButton.h"
#include "controls/CustomSysButton.h"
#include "controls/ItemListHost.h"
#include "controls/NumTextEditor.h"
#include "controls/PianoKeyBoard.h"
#include "controls/TSlider.h"
#include "controls/VSlider.h"
#include "resources/EmbeddedResources.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"
#include "support/TestPictures.h"

#include <memory>
#include <vector>

// Every control over the window's background art, in its states, as one
// picture: the test writes it to the path in QZ61_GALLERY_PNG, and only
// then, for a person to look at.
namespace
{
    // juce::ImageCache keeps images it has loaded, so paint can call this on every repaint and
    // reuse the decoded joystick art.
    juce::Image art (const char* data, int size)   { return juce::ImageCache::getFromMemory (data, size); }

    // Being an ItemListHost lets an opened combo box show its list on the gallery; the combo box
    // tests show that a box without such a host shows no list.
    class Gallery : public juce::Component,
                    public ItemListHost
    {
    public:
        Gallery()
        {
            // The snapshot is taken over the local bounds, so this size is the picture size
            // checked at the end of the test.
            setSize (1280, 680);
            background = art (BinaryData::BG_png, BinaryData::BG_pngSize);
        }

        // Takes ownership of the control, gives it its bounds, makes it a visible child and
        // records its caption. It returns the control as its own type, so callers can go on to set
        // type-specific fields. An empty caption still adds an entry, but that entry draws no
        // text.
        template <typename Control>
        Control& place (std::unique_ptr<Control> control, juce::Rectangle<int> bounds, const juce::String& caption)
        {
            // The reference is taken before the move, which empties control; it stays valid
            // because owned keeps the same object alive.
            auto& c = *control;
            c.setBounds (bounds);
            addAndMakeVisible (c);
            captions.push_back ({ caption, bounds });
            owned.push_back (std::move (control));
            return c;
        }

        // For a caption whose area is not a placed control's bounds, such as the strip above the
        // keyboard.
        void addCaption (const juce::String& text, juce::Rectangle<int> area)
        {
            captions.push_back ({ text, area });
        }

        void paint (juce::Graphics& g) override
        {
            // The background is stretched over the whole component, and the joystick art sits at
            // fixed coordinates that surround the pitch button placed at 985, 430.
            g.drawImage (background, getLocalBounds().toFloat());
            g.drawImage (art (BinaryData::joystickbg_png, BinaryData::joystickbg_pngSize),
                         juce::Rectangle<float> (950.0f, 395.0f, 88.0f, 88.0f));

            g.setColour (juce::Colours::white.withAlpha (0.85f));
            g.setFont (11.0f);

            // Each caption goes in a 13-pixel strip that starts 15 pixels above its area and
            // reaches 10 pixels past each side. For the combo box at 30, 80, 180 wide, that strip
            // is x 20 to 220 at y 65. The final true lets text that is too long end in an
            // ellipsis.
            for (const auto& caption : captions)
                g.drawText (caption.text, caption.area.getX() - 10, caption.area.getY() - 15,
                            caption.area.getWidth() + 20, 13, juce::Justification::centred, true);
        }

    private:
        struct Caption
        {
            juce::String text;
            juce::Rectangle<int> area;
        };

        juce::Image background;
        std::vector<Caption> captions;
        // Holds the controls that place hands out, so the references returned stay valid for the
        // gallery's lifetime.
        std::vector<std::unique_ptr<juce::Component>> owned;
    };

    // A synthetic event two pixels inside the control's top-left corner, for calling its mouse
    // handlers directly.
    juce::MouseEvent eventOn (juce::Component& c)  { return SyntheticMouse::at (c, { 2.0f, 2.0f }); }

}

TEST (ControlGallery, ShowsEveryControlInItsStates)
{
    Gallery gallery;
    // Each combo box and number field gets its own entry to show, and entries past those given are
    // zero; name supplies the text for the text-mode field.
    static uint8_t bytes[16] = { 12, 40, 7, 99, 64, 20, 100 };
    static uint8_t name[16] = { 'G', 'r', 'a', 'n', 'd', ' ', 'P', 'i', 'a', 'n', 'o' };

    // Combo boxes.
    auto& wide = gallery.place (std::make_unique<WritesToMemory<CustomComboBox>>(), { 30, 80, 180, 26 }, "combo box");
    wide.setValuePtr (&bytes[0]);
    auto& narrow = gallery.place (std::make_unique<WritesToMemory<CustomComboBox>>(), { 240, 80, 80, 26 }, "narrow");
    narrow.setValuePtr (&bytes[1]);
    auto& disabledBox = gallery.place (std::make_unique<WritesToMemory<CustomComboBox>>(), { 350, 80, 180, 26 }, "disabled");
    disabledBox.setValuePtr (&bytes[2]);
    disabledBox.setEnabled (false);
    auto& openBox = gallery.place (std::make_unique<WritesToMemory<CustomComboBox>>(), { 1060, 80, 180, 26 }, "open list, choice at the top");
    openBox.setValuePtr (&bytes[3]);

    // Numeric fields.
    auto& plainField = gallery.place (std::make_unique<WritesToMemory<NumTextEditor>>(), { 30, 160, 80, 24 }, "number");
    plainField.setValuePtr (&bytes[4]);
    auto& imageField = gallery.place (std::make_unique<WritesToMemory<NumTextEditor>>(), { 140, 160, 50, 22 }, "on art");
    imageField.setBackgroundImage (art (BinaryData::TextEditorShort_png, BinaryData::TextEditorShort_pngSize));
    imageField.minValue = 1;
    imageField.setValuePtr (&bytes[5]);
    auto& disabledField = gallery.place (std::make_unique<WritesToMemory<NumTextEditor>>(), { 220, 160, 80, 24 }, "disabled");
    disabledField.setValuePtr (&bytes[6]);
    disabledField.setEnabled (false);
    auto& nameField = gallery.place (std::make_unique<WritesToMemory<NumTextEditor>>(), { 330, 160, 130, 20 }, "name (text mode)");
    // Turned off for the field captioned as text mode, which is bound to name rather than to a
    // number.
    nameField.decimalMode = false;
    nameField.setBackgroundImage (art (BinaryData::TextEditorShort_png, BinaryData::TextEditorShort_pngSize));
    nameField.setValuePtr (name);

    // Image buttons: a tab in its states and a message-box style plate.
    const auto tabOff = art (BinaryData::leftShortButtonoff_png, BinaryData::leftShortButtonoff_pngSize);
    const auto tabOn = art (BinaryData::leftShortButtonon_png, BinaryData::leftShortButtonon_pngSize);
    const char* buttonStates[] = { "button", "hovered", "pressed", "disabled" };
    std::vector<CustomImageButton*> tabs;

    // Four identical tabs, with i as each one's id and index into the caption names. Their states
    // are applied after the window is shown: tab 0 is left alone, tab 1 gets a mouse enter, tab 2
    // a mouse down and tab 3 is disabled.
    for (int i = 0; i < 4; ++i)
    {
        auto& b = gallery.place (std::make_unique<CustomImageButton> (i), { 30 + 120 * i, 230, 96, 26 }, buttonStates[i]);
        b.setImages (tabOff, tabOn);
        b.setText ("Zones");
        tabs.push_back (&b);
    }

    // An id of 9 keeps the plate apart from the tab ids 0 to 3; it is drawn with a flat colour and
    // border instead of the tab images.
    auto& plate = gallery.place (std::make_unique<CustomImageButton> (9), { 510, 230, 90, 26 }, "plate, border");
    plate.setBackgroundColour (juce::Colour (66, 69, 71));
    plate.setBorder (juce::Colour (160, 162, 163), 1, 4);
    plate.setText ("OK");
    plate.dimText = false;

    // Check buttons.
    auto& unchecked = gallery.place (std::make_unique<CustomCheckButton>(), { 650, 230, 140, 26 }, "check");
    unchecked.setText ("Program Change");
    auto& checked = gallery.place (std::make_unique<CustomCheckButton>(), { 810, 230, 140, 26 }, "checked");
    checked.setText ("Bank Select");
    checked.setChecked (true);

    // Switches and window buttons.
    auto& key = gallery.place (std::make_unique<CustomSwitchButton> (1), { 30, 310, 32, 20 }, "switch");
    auto& keyHeld = gallery.place (std::make_unique<CustomSwitchButton> (2), { 100, 310, 32, 20 }, "held");
    auto& light = gallery.place (std::make_unique<CustomSwitchButton> (3), { 170, 308, 36, 24 }, "selected");
    auto& lightHeld = gallery.place (std::make_unique<CustomSwitchButton> (4), { 240, 308, 36, 24 }, "sel. held");
    light.lightStyle = lightHeld.lightStyle = true;

    for (auto* s : { &key, &keyHeld, &light, &lightHeld })
    {
        s->setText ("S" + juce::String (s->getId()));
        s->textColour = juce::Colours::white;
    }

    // The constructor flag picks close when true and minimise when false, as the captions show.
    // The hover variants only get showSymbol, and closeHeld is also pressed later by the real
    // pointer.
    auto& close = gallery.place (std::make_unique<CustomSysButton> (true), { 330, 313, 14, 14 }, "close");
    auto& mini = gallery.place (std::make_unique<CustomSysButton> (false), { 390, 313, 14, 14 }, "minimise");
    auto& closeHover = gallery.place (std::make_unique<CustomSysButton> (true), { 450, 313, 14, 14 }, "hover");
    closeHover.showSymbol = true;
    auto& miniHover = gallery.place (std::make_unique<CustomSysButton> (false), { 510, 313, 14, 14 }, "hover");
    miniHover.showSymbol = true;
    auto& closeHeld = gallery.place (std::make_unique<CustomSysButton> (true), { 570, 313, 14, 14 }, "held");
    closeHeld.showSymbol = true;

    // Faders and knobs with their value boxes.
    const auto valueBoxArt = art (BinaryData::TextEditor_png, BinaryData::TextEditor_pngSize);
    std::vector<VSlider*> faders;
    std::vector<TSlider*> knobs;

    // Makes three faders and three knobs at values 0, 50 and 100, each with a read-only value box
    // under it that starts at "0". As the fader tests show, the box then reads the value on the 0
    // to 127 scale: 50 shows "64" and 100 shows "127".
    for (int i = 0; i < 3; ++i)
    {
        const double value = 50.0 * i;
        auto& fader = gallery.place (std::make_unique<VSlider> (i), { 650 + 34 * i, 290, 20, 68 },
                                     "fader " + juce::String ((int) value));
        auto& faderBox = gallery.place (std::make_unique<WritesToMemory<NumTextEditor>>(), { 646 + 34 * i, 365, 29, 15 }, {});
        faderBox.setBackgroundImage (valueBoxArt);
        faderBox.setReadOnly (true);
        faderBox.setText ("0");
        // The box is attached before setValue, so the value set next can reach it.
        fader.setValueEditor (&faderBox);
        fader.setValue (value);
        faders.push_back (&fader);

        auto& knob = gallery.place (std::make_unique<TSlider> (i), { 780 + 70 * i, 295, 55, 58 },
                                    "knob " + juce::String ((int) value));
        auto& knobBox = gallery.place (std::make_unique<WritesToMemory<NumTextEditor>>(), { 793 + 70 * i, 360, 29, 15 }, {});
        knobBox.setBackgroundImage (valueBoxArt);
        knobBox.setReadOnly (true);
        knobBox.setText ("0");
        knob.setValueEditor (&knobBox);
        knob.setValue (value);
        knobs.push_back (&knob);
    }

    // Its home position is the same as its top-left corner, so the button is drawn at rest inside
    // the joystick art.
    auto& pitch = gallery.place (std::make_unique<CustomPitchButton>(), { 985, 430, 18, 18 }, "pitch");
    pitch.homePosition = { 985, 430 };

    // The keyboard: a key held with the mouse and keys the keyboard reports as played.
    juce::MidiKeyboardState keyboardState;
    auto& keyboard = gallery.place (std::make_unique<PianoKeyBoard> (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard),
                                    { 127, 512, 1142, 160 }, {});
    gallery.addCaption ("keyboard: C4 E4 G4 played, A#4 and A0 highlighted, C8 held", { 127, 500, 1142, 10 });

    // Marks five keys down through setDownKey; the caption above says how the picture should read.
    for (int played : { 39, 43, 46, 49, 0 })
        keyboard.setDownKey (played);

    showAsWindow (gallery);
    // Stops the test if no native window was made, since the pointer and snapshots below need one
    // on screen.
    ASSERT_NE (gallery.getPeer(), nullptr);

    // States kept in the controls' own fields.
    tabs[1]->mouseEnter (eventOn (*tabs[1]));
    tabs[2]->mouseDown (eventOn (*tabs[2]));
    tabs[3]->setEnabled (false);
    keyboard.mouseDown (SyntheticMouse::at (keyboard, { 1130.0f, 150.0f }));
    openBox.mouseDown (eventOn (openBox));
    // The list only opens because the gallery is a host; without it the picture would lack the
    // open list.
    ASSERT_TRUE (openBox.isListShown());

    // Lets posted updates, such as the value changes the sliders deliver asynchronously, run
    // before the picture is taken.
    pumpMessages (100);
    // The true argument includes the child controls in the image.
    auto picture = gallery.createComponentSnapshot (gallery.getLocalBounds(), true);

    // States that need the pointer held down on the control: one at a time.
    RealPointer pointer (gallery);

    // Each control is pressed with the real pointer, then messages are pumped so it repaints held.
    // Its area is snapshotted in gallery coordinates, because getBoundsInParent is relative to the
    // gallery, and drawn at the same place in picture. It is released before the next one, so only
    // one control is held at a time.
    for (juce::Component* held : std::initializer_list<juce::Component*> { &keyHeld, &lightHeld, &closeHeld })
    {
        pointer.moveTo (*held, { 5, 5 });
        pointer.press (*held, { 5, 5 });
        pumpMessages (30);

        const auto area = held->getBoundsInParent();
        const auto part = gallery.createComponentSnapshot (area, true);
        // The Graphics lives only for this pass of the loop, so its drawing is done before the
        // pointer is released.
        juce::Graphics g (picture);
        g.setOpacity (1.0f);
        g.drawImageAt (part, area.getX(), area.getY());

        pointer.release();
    }

    // Confirms the last release reached the control, so no button is left held down when the
    // window goes away.
    EXPECT_FALSE (closeHeld.isMouseButtonDown());
    EXPECT_EQ (picture.getWidth(), 1280);
    EXPECT_EQ (picture.getHeight(), 680);

    // pathFrom gives an empty File when the variable names no path, and then nothing is written.
    if (const auto file = TestPictures::pathFrom ("QZ61_GALLERY_PNG"); file != juce::File())
        TestPictures::write (picture, file);

    // Takes the window off the desktop before the gallery is destroyed. The casts after it mark
    // the references that were only needed for placing, so they count as used.
    gallery.removeFromDesktop();
    (void) wide; (void) narrow; (void) plainField; (void) imageField; (void) nameField;
    (void) unchecked; (void) close; (void) mini; (void) miniHover; (void) key; (void) light; (void) pitch;
}
