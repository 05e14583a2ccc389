// The Play Mode surface in the main component against the simulated keyboard:
// its controls and their places, the events it sends in Play Mode, the
// keyboard's own moves it shows, the play table, and Edit Mode's pages.
#include "KeyboardShell.h"

#include "support/PollUntil.h"

#include "shell/surface/PadPositions.h"

#include <set>

using namespace KeyboardTesting;
using namespace ShellTesting;

namespace
{
    using Event = std::tuple<int, int, int>;

    std::vector<Event> eventsOf (const SimulatedKeyboard& keyboard)
    {
        std::vector<Event> events;

        for (const auto& e : keyboard.playEvents())
            events.emplace_back (e.kind, e.param, e.value);

        return events;
    }

    MidiBytes playMessage (int kind, int param, int value)
    {
        return { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, (uint8_t) kind, (uint8_t) param, (uint8_t) value, 0xF7 };
    }

    class Surface : public KeyboardShell
    {
    protected:
        void enterPlayMode()
        {
            const int before = closingAllowedAgain;
            dialogs->answer (true);
            main->ModeChange (true);
            ASSERT_TRUE (waitForClosingAllowedAgain (before));
            ASSERT_TRUE (ShellTesting::playModeShown (*main));
            ASSERT_TRUE (deliverPostedMessages());
        }

        bool eventsHeard (size_t count)
        {
            return pumpMessagesUntil ([&] { return keyboard->playEvents().size() >= count; });
        }

        // The keyboard's own message, through the link to the surface.
        void fromKeyboard (int kind, int param, int value)
        {
            keyboard->sendPlayEvent (kind, param, value);
        }

        // Until everything the keyboard sent so far has been shown.
        bool shownWhen (const std::function<bool()>& condition)
        {
            return pumpMessagesUntil (condition) && deliverPostedMessages();
        }

        void press (juce::Component& c)
        {
            c.mouseDown (SyntheticMouse::at (c, { 5.0f, 5.0f }));
        }

        void release (juce::Component& c)
        {
            c.mouseUp (SyntheticMouse::at (c, { 5.0f, 5.0f }));
        }
    };
}

TEST_F (Surface, EveryControlAtItsPlaceAboveTheOnesBefore)
{
    startShell();
    auto& m = *main;

    std::vector<juce::Component*> order { &ShellTesting::editPanelOf (m), &ShellTesting::playPanelOf (m) };
    const auto place = [&] (juce::Component& c, juce::Rectangle<int> bounds)
    {
        EXPECT_EQ (c.getParentComponent(), &m);
        EXPECT_EQ (c.getBounds(), bounds) << order.size();
        order.push_back (&c);
    };

    place (m.getPlayModeButton(), { 520, 15, 102, 30 });
    place (m.getEditModeButton(), { 642, 15, 102, 30 });

    const juce::Point<int> buttons[] = { { 69, 409 }, { 113, 409 }, { 69, 441 }, { 113, 441 }, { 69, 473 }, { 113, 473 } };
    const char* const texts[] = { "P1", "P2", "P3", "P4", "-", "+" };

    for (int i = 0; i < 6; ++i)
    {
        place (m.getSurfaceButton (i), { buttons[i].x, buttons[i].y, 34, 22 });
        EXPECT_EQ (m.getSurfaceButton (i).getText(), texts[i]);
    }

    place (m.getPitchButton(), { 58, 573, 18, 18 });
    place (m.getPitchPanel(), { 27, 542, 80, 80 });
    EXPECT_EQ (m.getPitchPanel().target.getComponent(), &m.getPitchButton());

    for (int i = 0; i < 9; ++i)
    {
        place (m.getSwitch (i), { 1020 + 49 * (i % 5), 410 + 52 * (i / 5), 34, 22 });
        EXPECT_EQ (m.getSwitch (i).getText(), juce::String::formatted ("%.2d", i + 1));
    }

    place (m.getCloseButton(), { 20, 21, 14, 14 });

    for (int i = 0; i < 9; ++i)
        place (m.getKnobBox (i), { 173 + 55 * i, 480, 29, 15 });

    for (int i = 0; i < 9; ++i)
        place (m.getFaderBox (i), { 693 + 34 * i, 480, 29, 15 });

    for (int i = 0; i < 9; ++i)
        place (m.getKnob (i), { 160 + 55 * i, 420, 55, 58 });

    for (int i = 0; i < 9; ++i)
        place (m.getFader (i), { 697 + 34 * i, 405, 20, 68 });

    place (m.getVolumeFader(), { 30, 412, 20, 68 });
    place (m.getPianoKeyboard(), { 127, 512, 1142, 160 });
    EXPECT_EQ (m.getPianoKeyboard().keyCallback, &m);

    // Later children lie on top.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT (m.getIndexOfChildComponent (order[i - 1]), m.getIndexOfChildComponent (order[i])) << i;

    // Edit Mode: every value box shows 0, the knobs and faders are locked.
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (m.getKnobBox (i).getText(), "0");
        EXPECT_EQ (m.getFaderBox (i).getText(), "0");
        EXPECT_TRUE (m.getKnobBox (i).isReadOnly());
        EXPECT_TRUE (m.getKnob (i).getKnob().locked);
        EXPECT_TRUE (m.getFader (i).isLocked());
    }
}

TEST_F (Surface, InPlayModeButtonsSwitchesAndKeysSendTheirEvents)
{
    startConnected();
    enterPlayMode();

    press (main->getSurfaceButton (1));         // "P2"
    ASSERT_TRUE (eventsHeard (1));
    release (main->getSurfaceButton (1));
    ASSERT_TRUE (eventsHeard (2));

    press (main->getSwitch (1));                // switch 2
    ASSERT_TRUE (eventsHeard (3));
    release (main->getSwitch (1));
    ASSERT_TRUE (eventsHeard (4));

    // Keys go at once, with velocity 100.
    auto& keys = main->getPianoKeyboard();
    const auto c4 = keys.getWhiteKeys()[23];
    keys.mouseDown (SyntheticMouse::at (keys, { (float) c4.x + 5.0f, 150.0f }));
    keys.mouseUp (SyntheticMouse::at (keys, { (float) c4.x + 5.0f, 150.0f }));
    ASSERT_TRUE (eventsHeard (6));

    EXPECT_EQ (eventsOf (*keyboard), (std::vector<Event> { { 1, 34, 127 }, { 1, 34, 0 }, { 1, 23, 127 }, { 1, 23, 0 },
                                                           { 0, 39, 100 }, { 0, 39, 0 } }));
    for (const auto& e : keyboard->playEvents())
        EXPECT_EQ (e.portKind, 6);
}

TEST_F (Surface, OfChangesWithinOneSendOnlyTheNewestGoes)
{
    startConnected();
    enterPlayMode();

    // "P1" and then switch 2 before the next send: only the switch.
    press (main->getSurfaceButton (0));
    press (main->getSwitch (1));
    ASSERT_TRUE (eventsHeard (1));
    pumpMessages (60);
    EXPECT_EQ (eventsOf (*keyboard), (std::vector<Event> { { 1, 23, 127 } }));
}

TEST_F (Surface, TheKeyboardsOwnMovesShowWithoutAnEventBack)
{
    startConnected();
    enterPlayMode();
    auto& m = *main;

    fromKeyboard (0, 39, 90);
    fromKeyboard (0, 87, 1);
    ASSERT_TRUE (shownWhen ([&] { return m.getPianoKeyboard().isHighlighted (87); }));
    EXPECT_TRUE (m.getPianoKeyboard().isHighlighted (39));
    fromKeyboard (0, 39, 0);
    ASSERT_TRUE (shownWhen ([&] { return ! m.getPianoKeyboard().isHighlighted (39); }));

    fromKeyboard (1, 1, 127);
    ASSERT_TRUE (shownWhen ([&] { return m.getVolumeFader().getValue() == 100.0; }));
    fromKeyboard (1, 1, 64);
    ASSERT_TRUE (shownWhen ([&] { return m.getVolumeFader().getValue() == 50.0; }));

    // The joystick: each axis keeps the other's last value.
    fromKeyboard (1, 31, 0);
    ASSERT_TRUE (shownWhen ([&] { return m.getPitchButton().getPosition() == juce::Point<int> (25, 573); }));
    fromKeyboard (1, 32, 0);
    ASSERT_TRUE (shownWhen ([&] { return m.getPitchButton().getPosition() == juce::Point<int> (26, 599); }));
    fromKeyboard (1, 31, 127);
    fromKeyboard (1, 32, 127);
    ASSERT_TRUE (shownWhen ([&] { return m.getPitchButton().getPosition() == juce::Point<int> (87, 546); }));

    // Other controls do not follow the keyboard.
    fromKeyboard (1, 13, 100);

    // A multi change: the Play Mode panel shows it and the surface its zones' values.
    auto& zone = ShellTesting::currentImageOf (m).bank.multis[12].zones[0];
    zone.bytes[179 + 8 * 2] = 127;
    fromKeyboard (2, 12, 0);
    ASSERT_TRUE (shownWhen ([&] { return ShellTesting::playPanelOf (m).getCurrentMulti() == 12; }));
    EXPECT_EQ (ShellTesting::currentMultiOf (m), 12);
    EXPECT_EQ (ShellTesting::playPanelOf (m).getMultiSelector().getText().upToFirstOccurrenceOf (":", false, false), "13");
    EXPECT_EQ (m.getKnob (2).getValue(), 100.0);
    EXPECT_EQ (m.getPlayTable().row (0)[2], 127);

    pumpMessages (60);
    EXPECT_TRUE (keyboard->playEvents().empty());
}

// The keyboard's multi change arrives on the MIDI input thread; the editor's
// current multi changes on the message thread only, with the panel.
TEST_F (Surface, TheKeyboardsMultiBecomesCurrentOnTheMessageThread)
{
    startConnected();
    enterPlayMode();
    auto& m = *main;
    ASSERT_EQ (ShellTesting::currentMultiOf (m), 0);

    // A key pressed after the change: once it is lit, the change has been handled.
    fromKeyboard (2, 12, 0);
    fromKeyboard (0, 40, 100);
    ASSERT_TRUE (pollUntil ([&] { return m.getPianoKeyboard().isHighlighted (40); }, 20s));

    EXPECT_EQ (ShellTesting::currentMultiOf (m), 0) << "written on the MIDI input thread";

    ASSERT_TRUE (shownWhen ([&] { return ShellTesting::playPanelOf (m).getCurrentMulti() == 12; }));
    EXPECT_EQ (ShellTesting::currentMultiOf (m), 12);
}

TEST_F (Surface, MessagesOutsideTheirRangesChangeNothing)
{
    startConnected();
    enterPlayMode();
    auto& m = *main;
    const auto home = m.getPitchButton().getPosition();
    const double volume = m.getVolumeFader().getValue();

    const std::vector<MidiBytes> refused
    {
        playMessage (0, 88, 100),                                   // no such key
        playMessage (0, 0x80, 100),
        playMessage (0, 0xFF, 1),
        playMessage (2, 128, 0),                                    // no such multi
        playMessage (2, 0xFF, 0),
        playMessage (0x80, 1, 127),                                 // no such kind
        playMessage (1, 0x81, 127),                                 // no such control
        playMessage (1, 20, 127),
        { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, 0x01, 0xF7 },   // too short
        { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, 0x01, 0x01, 0x7F, 0x00 },  // no end
        { 0xF0 },
        {},
    };

    for (const auto& bytes : refused)
        keyboard->sendRaw (bytes);

    // A message after them all still shows: every one before was read and refused.
    fromKeyboard (0, 5, 100);
    ASSERT_TRUE (shownWhen ([&] { return m.getPianoKeyboard().isHighlighted (5); }));

    for (int key = 0; key < PianoKeyBoard::keyCount; ++key)
        EXPECT_EQ (m.getPianoKeyboard().isHighlighted (key), key == 5) << key;

    EXPECT_EQ (ShellTesting::currentMultiOf (m), 0);
    EXPECT_EQ (ShellTesting::playPanelOf (m).getCurrentMulti(), 0);
    EXPECT_EQ (m.getPitchButton().getPosition(), home);
    EXPECT_EQ (m.getVolumeFader().getValue(), volume);

    // A value above 127 counts as 127.
    keyboard->sendRaw (playMessage (1, 1, 0xF0));
    ASSERT_TRUE (shownWhen ([&] { return m.getVolumeFader().getValue() == 100.0; }));
}

TEST_F (Surface, InEditModeTheKeyboardsMessagesAreNotShown)
{
    startConnected();
    fromKeyboard (0, 39, 100);
    fromKeyboard (2, 30, 0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ports->sentMessages().size() > 0; }));
    pumpMessages (50);

    EXPECT_FALSE (main->getPianoKeyboard().isHighlighted (39));
    EXPECT_EQ (ShellTesting::currentMultiOf (*main), 0);
}

TEST_F (Surface, InEditModeAPressedControlOpensItsPageAndIsLit)
{
    startShell();
    auto& m = *main;
    auto& edit = ShellTesting::editPanelOf (m);
    ShellTesting::makeMultiCurrent (m, 9);

    m.controlPressed (35, 127);                 // "P3"
    EXPECT_EQ (edit.getShownPage(), &edit.getButtonsPage());
    EXPECT_EQ (edit.getButtonsPage().getSelectedButton(), 2);
    EXPECT_EQ (m.getSelectedControl(), 35);

    m.controlPressed (25, 127);                 // switch 4
    EXPECT_EQ (edit.getShownPage(), &edit.getZonesPage());
    EXPECT_EQ (edit.getZonesPage().getCurrentPage(), 3);
    EXPECT_EQ (m.getSelectedControl(), 25);

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (m.getSwitch (i).lightStyle, i == 3) << i;

    // A key opens the key's page and takes the light away.
    m.keyDown (39);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (edit.getZonesPage().getCurrentPage(), 4);
    EXPECT_EQ (edit.getZonesPage().getPage4().keyBox().getSelectedItemIndex(), 39);
    EXPECT_EQ (m.getSelectedControl(), -1);
    EXPECT_FALSE (m.getSwitch (3).lightStyle);

    // Nothing goes to a keyboard in Edit Mode.
    EXPECT_TRUE (ports->sentMessages().empty());
}

TEST_F (Surface, AZoneChosenShowsItsRowOfThePlayTable)
{
    startConnected();
    auto& multi = ShellTesting::currentImageOf (*main).bank.multis[20];

    for (int z = 0; z < 4; ++z)
    {
        multi.zones[z].bytes[179 + 8 * 4] = (uint8_t) (30 * z);       // knob 5
        multi.zones[z].bytes[275 + 8 * 1] = (uint8_t) (127 - 30 * z); // fader 2
        multi.zones[z].bytes[371] = (uint8_t) (10 + z);               // volume
    }

    enterPlayMode();
    ShellTesting::makeMultiCurrent (*main, 20);
    ASSERT_TRUE (eventsHeard (1));
    EXPECT_EQ (eventsOf (*keyboard), (std::vector<Event> { { 2, 20, 0 } }));

    ShellTesting::editPanelOf (*main).outlets.zoneSelected (2);
    EXPECT_EQ (main->getCurrentZone(), 2);
    EXPECT_DOUBLE_EQ (main->getKnob (4).getValue(), 60 * 100.0 / 127.0);
    EXPECT_DOUBLE_EQ (main->getFader (1).getValue(), 67 * 100.0 / 127.0);
    EXPECT_DOUBLE_EQ (main->getVolumeFader().getValue(), 12 * 100.0 / 127.0);

    // The boxes show the values at once.
    EXPECT_EQ (main->getKnobBox (4).getText(), "60");
    EXPECT_EQ (main->getFaderBox (1).getText(), "67");

    // The hidden panel follows.
    EXPECT_EQ (ShellTesting::editPanelOf (*main).getZonesPage().getCurrentZone(), 2);
}

// Moves from the message thread while the sender sends: every event the
// keyboard gets is one that was made, never one control's id with another's value.
TEST_F (Surface, MovesWhileTheSenderSendsNeverMixTwoEvents)
{
    startConnected();
    enterPlayMode();

    std::set<std::pair<int, int>> made;
    const auto valueOf = [] (int id, int round) { return (id * 37 + round * 11) % 128; };

    for (int round = 0; round < 200; ++round)
    {
        for (int id = 11; id <= 19; ++id)
        {
            main->controlMoved (id, valueOf (id, round));
            made.emplace (id, valueOf (id, round));
        }

        if (round % 10 == 0)
            std::this_thread::sleep_for (2ms);
    }

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! keyboard->playEvents().empty(); }));
    pumpMessages (60);

    const auto events = keyboard->playEvents();
    ASSERT_FALSE (events.empty());

    for (const auto& e : events)
    {
        EXPECT_EQ (e.kind, 1);
        EXPECT_TRUE (made.count ({ e.param, e.value }) == 1) << e.param << " " << e.value;
    }

    // The last change went last.
    EXPECT_EQ (events.back().param, 19);
    EXPECT_EQ (events.back().value, valueOf (19, 199));
}
