/*
 * Drives the zone editor's controller pages 2 and 3 inside a real 1280 by 680 window with the
 * framework's own pointer and key presses, and checks what lands in the built-in settings image.
 * PageWindowTest owns the image, the window, both pages and the pointer. Each test shows one page
 * bound to a zone of the user multi and acts through chooseRow, click and typeKeys. It then pumps
 * messages until the zone's bytes or the controls reach the expected state. Parameterised suites
 * cover mode boxes hiding dependent controls and typed values held within a linked pair;
 * read-only, state-light, label-click and picture tests follow.
 */
#include <gtest/gtest.h>

#include "ControllerPageProbe.h"
#include "RealPointer.h"
#include "TestHost.h"
#include "ZonePageTesting.h"
#include "controls/CustomComboBoxItemList.h"
#include "support/MemoryWriter.h"
#include "support/TestPictures.h"

#include <iostream>
#include <string>

// Zone pages 2 and 3 in a real window, driven with the framework's own
// pointer and keyboard, placed as the zone editor places them.
using namespace ControllerPageProbe;

namespace
{
    // Height of one row in an open combo box list; chooseRow aims at the middle of a row, so row 1
    // is clicked at y = 33.
    constexpr int listRowHeight = 22;

    using ZonePageTesting::useEmbeddedTypeface;

    // The main window's background with the page area where the panels put it.
    struct BackgroundWindow : TestHost
    {
        BackgroundWindow() : TestHost (1280, 680)
        {
            background = juce::ImageCache::getFromMemory (BinaryData::BG_png, BinaryData::BG_pngSize);
        }

        void paint (juce::Graphics& g) override   { g.drawImage (background, getLocalBounds().toFloat()); }

        // Starts 160 in and 60 down, 1120 wide and 310 high, so it reaches the window's right edge
        // at 1280 and ends at y = 370; the point (20, 600) the tests move the pointer to lies
        // outside it.
        static juce::Rectangle<int> pageArea() { return { 160, 60, 1120, 310 }; }

        juce::Image background;
    };

    struct PageWindowTest : testing::Test
    {
        void SetUp() override
        {
            useEmbeddedTypeface();

            // Both pages are added hidden with addChildComponent and share one area; showPage
            // decides which one is visible.
            for (juce::Component* page : { static_cast<juce::Component*> (&page2), static_cast<juce::Component*> (&page3) })
            {
                window.addChildComponent (*page);
                page->setBounds (BackgroundWindow::pageArea());
            }

            showAsWindow (window);
            // Without a peer, typeKeys and the Return presses would have nowhere to send keys, so
            // the test stops here.
            ASSERT_NE (window.getPeer(), nullptr);
        }

        void TearDown() override
        {
            // Released before the window leaves the desktop, so the pointer ends with no button
            // down.
            pointer.release();
            window.removeFromDesktop();
        }

        void showPage (ControllerPageContent& page, int zone = 0)
        {
            // Exactly one of the two pages is visible afterwards; passing either page hides the
            // other.
            page2.setVisible (&page == &page2);
            page3.setVisible (&page == &page3);
            // Binds the page to the bytes of the given zone (default 0) of the user multi, then
            // delivers the messages the binding posted, failing the test if that cannot be done.
            page.setZoneData (zoneOf (*image, userMulti, zone));
            ASSERT_TRUE (deliverPostedMessages());
        }

        void click (juce::Component& c, juce::Point<int> at)
        {
            pointer.moveTo (c, at);
            pointer.press (c, at);
            pointer.release();
        }

        void clickCentre (juce::Component& c)   { click (c, c.getLocalBounds().getCentre()); }

        // Opens the box's list with the pointer and clicks the row.
        bool chooseRow (CustomComboBox& box, int row)
        {
            // A box that refuses the click shows no list, and false is returned without clicking
            // anywhere else.
            clickCentre (box);

            if (! box.isListShown())
                return false;

            // x = 40 lands inside the list; y is the row's middle, e.g. row 2 gives 2 * 22 + 11 =
            // 55.
            click (*box.getItemList(), { 40, row * listRowHeight + listRowHeight / 2 });
            // The list closes after the choice, so messages are pumped until it is gone, then the
            // messages the choice posted are delivered; either failing returns false.
            return pumpMessagesUntil ([&] { return ! box.isListShown(); }) && deliverPostedMessages();
        }

        void typeKeys (const juce::String& text)
        {
            auto* peer = window.getPeer();
            // End puts the caret after the current text and three backspaces clear up to three
            // characters before it; a longer old value would keep its leading characters.
            peer->handleKeyPress (juce::KeyPress (juce::KeyPress::endKey));

            for (int i = 0; i < 3; ++i)
                peer->handleKeyPress (juce::KeyPress (juce::KeyPress::backspaceKey));

            for (auto character : text)
                peer->handleKeyPress (juce::KeyPress ((int) character, {}, character));
        }

        // The image every page binds to; tests write its zone bytes directly to preset values and
        // read them to check what was stored.
        std::unique_ptr<SettingsImage> image = builtInImage();
        BackgroundWindow window;
        WritesToMemory<Page2Content> page2;
        WritesToMemory<Page3Content> page3;
        // Declared after window, which it is constructed with, so the window is built first and
        // destroyed after it.
        RealPointer pointer { window };
    };
}

//==============================================================================
struct DependentsCase
{
    const char* name;
    int page, group;
    size_t first;       // the group's first entry
};

// Lets gtest name a case by its name in test names and failure messages instead of its raw bytes.
void PrintTo (const DependentsCase& c, std::ostream* out)   { *out << c.name; }

class ModeWithThePointer : public PageWindowTest,
                           public testing::WithParamInterface<DependentsCase> {};

TEST_P (ModeWithThePointer, PressureHidesTheControllerAndTheNextEntryShowsItsOwn)
{
    const auto& c = GetParam();
    // Both pages derive from ControllerPageContent, so one test body serves page 2 and page 3.
    auto& page = c.page == 2 ? static_cast<ControllerPageContent&> (page2) : page3;
    showPage (page);
    auto* zone = zoneOf (*image, userMulti, 0);
    auto& controls = page.group (c.group);

    // Row 1 of the mode box is "Pressure", which stores 1 in the group's first entry byte and
    // hides that entry's controller box and destination label.
    ASSERT_TRUE (chooseRow (controls.modeBox(), 1));
    EXPECT_EQ (zone[c.first], 1);
    EXPECT_EQ (controls.modeBox().getText(), "Pressure");
    EXPECT_FALSE (controls.controllerBox().isVisible());
    EXPECT_FALSE (controls.destinationLabel().isVisible());

    // The next entry is in mode "MIDI CC": both come back.
    ASSERT_TRUE (chooseRow (controls.selector(), 1));
    // Entries are 8 bytes apart: after the selector picks entry 1 the mode box is bound to first +
    // 8, e.g. 368 + 8 = 376 for the continuous controllers.
    EXPECT_EQ (controls.modeBox().getValuePtr(), zone + c.first + 8);
    EXPECT_TRUE (controls.controllerBox().isVisible());
    EXPECT_TRUE (controls.destinationLabel().isVisible());

    // Back on entry 0, still in "Pressure", the controller box hides again, so visibility follows
    // each entry's own mode.
    ASSERT_TRUE (chooseRow (controls.selector(), 0));
    EXPECT_FALSE (controls.controllerBox().isVisible());

    ASSERT_TRUE (chooseRow (controls.modeBox(), 0));
    EXPECT_EQ (zone[c.first], 0);
    EXPECT_TRUE (controls.controllerBox().isVisible());
    EXPECT_TRUE (controls.destinationLabel().isVisible());
    // isShowing also requires the box's parents to be visible, so the box is really on screen
    // again.
    EXPECT_TRUE (controls.controllerBox().isShowing());
}

INSTANTIATE_TEST_SUITE_P (Cases, ModeWithThePointer, testing::Values (
    DependentsCase { "ContinuousControllers", 2, Page2Content::controllers, 368 },
    DependentsCase { "VirtualKnobs",          3, Page3Content::knobs,       176 },
    DependentsCase { "VirtualSliders",        3, Page3Content::sliders,     272 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
struct TypingCase
{
    const char* name;
    int page, group, entry;
    // Byte preset before the page is shown, so the typed value has a stored partner to be held
    // against.
    size_t presetOffset;
    uint8_t presetValue;
    bool upperField;
    const char* typed;
    bool commitByReturn;        // else the pointer leaves the field
    // Byte expected to hold stored once the field commits.
    size_t storedOffset;
    uint8_t stored;
};

void PrintTo (const TypingCase& c, std::ostream* out)   { *out << c.name; }

class TypingWithTheKeyboard : public PageWindowTest,
                              public testing::WithParamInterface<TypingCase> {};

TEST_P (TypingWithTheKeyboard, KeepsTheValueWithinTheLinkedPair)
{
    const auto& c = GetParam();
    auto* zone = zoneOf (*image, userMulti, 0);
    // Preset before showPage, so the page reads it when bound rather than as an edit.
    zone[c.presetOffset] = c.presetValue;
    auto& page = c.page == 2 ? static_cast<ControllerPageContent&> (page2) : page3;
    showPage (page);
    auto& controls = page.group (c.group);
    ASSERT_TRUE (chooseRow (controls.selector(), c.entry));

    auto& field = c.upperField ? controls.upperField() : controls.lowerField();
    clickCentre (field);
    // The click must give the field keyboard focus, or the typed keys would go elsewhere.
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    typeKeys (c.typed);
    // Before committing, the field shows exactly what was typed; the limit applies only when the
    // value is committed.
    EXPECT_EQ (field.getText(), c.typed);

    // Return commits inside the field; moving the pointer to (20, 600), outside the page area,
    // commits by leaving it.
    if (c.commitByReturn)
        window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    else
        pointer.moveTo (window, { 20, 600 });

    // The byte may be written after posted messages run, so messages are pumped until it matches;
    // on failure the byte actually stored is printed.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return zone[c.storedOffset] == c.stored; }))
        << "stored " << (int) zone[c.storedOffset];

    if (c.commitByReturn)
    {
        // After Return the field shows the stored value, e.g. "100" typed in the knob's lower
        // field shows "90", the preset upper value.
        EXPECT_EQ (field.getText(), juce::String (c.stored));
    }
}

// E.g. knob entry 6 has 90 preset at 229, and 100 typed in the lower field stores 90 at 228; pedal
// entry 1 stores 127 at 155 for 300 typed.
INSTANTIATE_TEST_SUITE_P (Cases, TypingWithTheKeyboard, testing::Values (
    TypingCase { "KnobMinimumAboveMaximum",        3, Page3Content::knobs,   6, 229, 90, false, "100", true,  228, 90 },
    TypingCase { "KnobMinimumAboveMaximumLeft",    3, Page3Content::knobs,   6, 229, 90, false, "100", false, 228, 90 },
    TypingCase { "ControllerMaximumBelowMinimum",  2, Page2Content::controllers, 2, 388, 40, true, "7", true, 389, 40 },
    TypingCase { "SliderMaximumInRange",           3, Page3Content::sliders, 8, 340, 10, true,  "64",  false, 341, 64 },
    TypingCase { "PedalOnValueAbove127",           2, Page2Content::pedals,  1, 155, 10, true,  "300", true,  155, 127 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST_F (PageWindowTest, ReadOnlyPagesTakeNoPointerOrKeyboardEdits)
{
    // Full copy taken before any interaction and compared with the image at the end.
    const auto before = copyOf (*image);

    for (ControllerPageContent* page : { static_cast<ControllerPageContent*> (&page2), static_cast<ControllerPageContent*> (&page3) })
    {
        showPage (*page);
        page->setEditable (false);

        for (int g = 0; g < page->groupCount(); ++g)
        {
            auto& controls = page->group (g);

            for (CustomComboBox* box : { static_cast<CustomComboBox*> (&controls.modeBox()),
                                         static_cast<CustomComboBox*> (&controls.controllerBox()),
                                         static_cast<CustomComboBox*> (&controls.initialBox()) })
            {
                clickCentre (*box);
                EXPECT_FALSE (box->isListShown());
            }

            for (NumTextEditor* field : { &controls.upperField(), &controls.lowerField() })
            {
                clickCentre (*field);
                // A read-only field must not take focus, so the digits, Up and Return that follow
                // reach no field.
                EXPECT_FALSE (field->hasKeyboardFocus (false));
                typeKeys ("42");
                window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::upKey));
                window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
                pointer.moveTo (window, { 20, 600 });
            }

            // The selector still browses the entries.
            const int last = controls.group.entryCount - 1;
            // The last row is clicked at y = last * 22 + 11; the mode box must then be bound to
            // that entry's offset, so browsing still rebinds the controls.
            ASSERT_TRUE (chooseRow (controls.selector(), last));
            EXPECT_EQ (controls.modeBox().getValuePtr(), zoneOf (*image, userMulti, 0) + controls.group.entryOffset (last));
        }
    }

    showPage (page2);
    clickCentre (page2.stateLights().light (1));
    ASSERT_TRUE (deliverPostedMessages());
    // Light 2 stays lit after light 1 is clicked on the read-only page, matching the state byte
    // the mute test finds at 2.
    EXPECT_TRUE (page2.stateLights().isLit (2));
    EXPECT_TRUE (sameImage (*image, *before));
}

TEST_F (PageWindowTest, MuteLightPressedWithThePointerStoresMute)
{
    showPage (page2);
    auto* zone = zoneOf (*image, userMulti, 0);
    // Zone 0's state byte at 21 starts at 2 in the built-in image, and the lit light's index
    // matches this value.
    ASSERT_EQ (zone[21], 2);

    clickCentre (page2.stateLights().light (1));
    // Clicking light 1 stores 1; the write may come through posted messages, hence the pumping.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return zone[21] == 1; }));
    EXPECT_FALSE (page2.stateLights().isLit (0));
    EXPECT_TRUE (page2.stateLights().isLit (1));
    EXPECT_FALSE (page2.stateLights().isLit (2));
}

TEST_F (PageWindowTest, AClickOnALabelCommitsTheFieldBeingEdited)
{
    showPage (page3);
    auto* zone = zoneOf (*image, userMulti, 0);
    auto& switches = page3.group (Page3Content::switches);

    clickCentre (switches.lowerField());
    ASSERT_TRUE (switches.lowerField().hasKeyboardFocus (false));
    typeKeys ("33");
    // Clicking a label, not another field, must still take focus away from the field and commit
    // its text.
    clickCentre (switches.label (3));

    EXPECT_TRUE (pumpMessagesUntil ([&] { return zone[64 + 4] == 33; }));
    EXPECT_FALSE (switches.lowerField().hasKeyboardFocus (false));
}

//==============================================================================
// Each page over the window's background as one picture, for a person to
// look at: written to the folder in QZ61_GALLERY_DIR when it is set.
TEST_F (PageWindowTest, GalleryPictureOfEachPage)
{
    // Page 2 with a controller in mode "Pressure", then with the list of an
    // entry selector open; page 3 read-only, as Play Mode shows it.
    auto* zone = zoneOf (*image, userMulti, 0);
    // Entry 1 of the continuous controllers starts at 368 + 8 = 376, and 1 is mode "Pressure", so
    // that entry is drawn without its controller box.
    zone[376] = 1;

    enum class Scene { plain, openList, readOnly };
    struct Shot
    {
        ControllerPageContent* page;
        Scene scene;
        const char* file;
    };

    auto& pedalSelector = page2.group (Page2Content::pedals).selector();

    // The read-only shot hides the list the previous shot left open, so it stays out of page 3's
    // picture.
    for (const auto& shot : { Shot { &page2, Scene::plain, "zone-page-2.png" },
                              Shot { &page2, Scene::openList, "zone-page-2-list.png" },
                              Shot { &page3, Scene::readOnly, "zone-page-3.png" } })
    {
        showPage (*shot.page);

        switch (shot.scene)
        {
            case Scene::plain:
                // Selects entry 1, the one preset to "Pressure".
                ASSERT_TRUE (chooseRow (page2.group (Page2Content::controllers).selector(), 1));
                break;
            case Scene::openList:
                clickCentre (pedalSelector);
                ASSERT_TRUE (pedalSelector.isListShown());
                break;
            case Scene::readOnly:
                pedalSelector.getItemList()->setVisible (false);
                // Slider 4 is selected in code before the page turns read-only.
                page3.selectControl (Page3Content::sliders, 4);
                page3.setEditable (false);
                ASSERT_TRUE (deliverPostedMessages());
                break;
        }

        pointer.moveTo (window, { 20, 600 });
        pumpMessages (50);
        const auto picture = window.createComponentSnapshot (window.getLocalBounds(), true);
        // The whole window is captured, so the picture must have the window's full 1280 width.
        EXPECT_EQ (picture.getWidth(), 1280);
        TestPictures::writeInto ("QZ61_GALLERY_DIR", shot.file, picture);
    }
}
