// The Play Mode surface in the main component against the simulated keyboard:
// its controls and their places, the events it sends in Play Mode, the
// keyboard's own moves it shows, the play table, and Edit Mode's pages.
#include "KeyboardShell.h"
#include "PlayMessages.h"

#include "support/PollUntil.h"
#include "support/SurfaceControls.h"

#include "shell/surface/PadPositions.h"

#include <algorithm>
#include <set>

using namespace KeyboardTesting;
using namespace ShellTesting;
using namespace SurfaceControls;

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

    using PlayMessages::message;

    class Surface : public KeyboardShell
    {
    protected:
        void enterPlayMode()
        {
            const int before = closing.endsSeen();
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

// The surface's own controls, their places and their order: PlayModeSurfaceTests.
TEST_F (Surface, TheSurfaceLiesBelowThePanelsAboveTheTitleStrip)
{
    startShell();
    auto& m = *main;
    auto& surface = surfaceOf (m);

    // Over the window's background, which shows through.
    EXPECT_EQ (surface.getParentComponent(), &m);
    EXPECT_EQ (surface.getBounds(), juce::Rectangle<int> (0, 370, 1280, 310));
    EXPECT_FALSE (surface.isOpaque());

    std::vector<juce::Component*> order { &ShellTesting::editPanelOf (m), &ShellTesting::playPanelOf (m) };
    const auto place = [&] (juce::Component& c, juce::Rectangle<int> bounds)
    {
        EXPECT_EQ (c.getParentComponent(), &m);
        EXPECT_EQ (c.getBounds(), bounds) << order.size();
        order.push_back (&c);
    };

    place (playModeButton (m), { 520, 15, 102, 30 });
    place (editModeButton (m), { 642, 15, 102, 30 });
    place (closeButton (m), { 20, 21, 14, 14 });
    place (surface, PlayModeSurface::areaInWindow());

    // Later children lie on top; the surface's controls lie in it.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT (m.getIndexOfChildComponent (order[i - 1]), m.getIndexOfChildComponent (order[i])) << i;

    EXPECT_EQ (knob (m, 0).getParentComponent(), &surface);
    EXPECT_EQ (pianoKeyboard (m).getParentComponent(), &surface);

    // After the start, in Edit Mode: the value boxes show 0, the knobs and faders are locked.
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (knobBox (m, i).getText() + faderBox (m, i).getText(), "00") << i;
        EXPECT_TRUE (knob (m, i).getKnob().locked && fader (m, i).isLocked()) << i;
    }
}

// Tab moves through the title strip's and the surface's controls by their
// places in the window, top to bottom and then left to right, as when they
// all lay on the window.
TEST_F (Surface, TheFocusGoesThroughTheControlsByTheirPlaces)
{
    startShell();
    auto& m = *main;
    auto& surface = surfaceOf (m);
    juce::KeyboardFocusTraverser traverser;

    std::vector<std::pair<int, int>> places;   // (y, x) in the window, in the order of traversal
    std::vector<juce::Component*> controls;

    for (auto* c : traverser.getAllComponents (&m))
    {
        if (c->getParentComponent() == &m || c->getParentComponent() == &surface)
        {
            const auto bounds = m.getLocalArea (c->getParentComponent(), c->getBounds());
            places.emplace_back (bounds.getY(), bounds.getX());
            controls.push_back (c);
        }
    }

    EXPECT_TRUE (std::is_sorted (places.begin(), places.end()));

    for (auto* c : std::initializer_list<juce::Component*> { &playModeButton (m), &closeButton (m), &surfaceButton (m, 0),
                                                             &switchButton (m, 8), &pianoKeyboard (m), &pitchButton (m) })
        EXPECT_NE (std::find (controls.begin(), controls.end(), c), controls.end()) << c->getComponentID();
}

TEST_F (Surface, InPlayModeButtonsSwitchesAndKeysSendTheirEvents)
{
    startConnected();
    enterPlayMode();

    press (surfaceButton (*main, 1));         // "P2"
    ASSERT_TRUE (eventsHeard (1));
    release (surfaceButton (*main, 1));
    ASSERT_TRUE (eventsHeard (2));

    press (switchButton (*main, 1));                // switch 2
    ASSERT_TRUE (eventsHeard (3));
    release (switchButton (*main, 1));
    ASSERT_TRUE (eventsHeard (4));

    // Keys go at once, with velocity 100.
    auto& keys = pianoKeyboard (*main);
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
    press (surfaceButton (*main, 0));
    press (switchButton (*main, 1));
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
    ASSERT_TRUE (shownWhen ([&] { return pianoKeyboard (m).isHighlighted (87); }));
    EXPECT_TRUE (pianoKeyboard (m).isHighlighted (39));
    fromKeyboard (0, 39, 0);
    ASSERT_TRUE (shownWhen ([&] { return ! pianoKeyboard (m).isHighlighted (39); }));

    fromKeyboard (1, 1, 127);
    ASSERT_TRUE (shownWhen ([&] { return volumeFader (m).getValue() == 100.0; }));
    fromKeyboard (1, 1, 64);
    ASSERT_TRUE (shownWhen ([&] { return volumeFader (m).getValue() == 50.0; }));

    // The joystick: each axis keeps the other's last value.
    fromKeyboard (1, 31, 0);
    ASSERT_TRUE (shownWhen ([&] { return positionInWindow (pitchButton (m)) == juce::Point<int> (25, 573); }));
    fromKeyboard (1, 32, 0);
    ASSERT_TRUE (shownWhen ([&] { return positionInWindow (pitchButton (m)) == juce::Point<int> (26, 599); }));
    fromKeyboard (1, 31, 127);
    fromKeyboard (1, 32, 127);
    ASSERT_TRUE (shownWhen ([&] { return positionInWindow (pitchButton (m)) == juce::Point<int> (87, 546); }));

    // Other controls do not follow the keyboard.
    fromKeyboard (1, 13, 100);

    // A multi change: the Play Mode panel shows it and the surface its zones' values.
    auto& zone = ShellTesting::currentImageOf (m).bank.multis[12].zones[0];
    zone.bytes[179 + 8 * 2] = 127;
    fromKeyboard (2, 12, 0);
    ASSERT_TRUE (shownWhen ([&] { return ShellTesting::playPanelOf (m).getCurrentMulti() == 12; }));
    EXPECT_EQ (ShellTesting::currentMultiOf (m), 12);
    EXPECT_EQ (ShellTesting::playPanelOf (m).getMultiSelector().getText().upToFirstOccurrenceOf (":", false, false), "13");
    EXPECT_EQ (knob (m, 2).getValue(), 100.0);
    EXPECT_EQ (surfaceOf (m).getPlayTable().row (0)[2], 127);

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
    ASSERT_TRUE (pollUntil ([&] { return pianoKeyboard (m).isHighlighted (40); }, 20s));

    EXPECT_EQ (ShellTesting::currentMultiOf (m), 0) << "written on the MIDI input thread";

    ASSERT_TRUE (shownWhen ([&] { return ShellTesting::playPanelOf (m).getCurrentMulti() == 12; }));
    EXPECT_EQ (ShellTesting::currentMultiOf (m), 12);
}

TEST_F (Surface, MessagesOutsideTheirRangesChangeNothing)
{
    startConnected();
    enterPlayMode();
    auto& m = *main;
    const auto home = positionInWindow (pitchButton (m));
    const double volume = volumeFader (m).getValue();

    const auto refused = PlayMessages::refused();

    for (const auto& bytes : refused)
        keyboard->sendRaw (bytes);

    // A message after them all still shows: every one before was read and refused.
    fromKeyboard (0, 5, 100);
    ASSERT_TRUE (shownWhen ([&] { return pianoKeyboard (m).isHighlighted (5); }));

    for (int key = 0; key < PianoKeyBoard::keyCount; ++key)
        EXPECT_EQ (pianoKeyboard (m).isHighlighted (key), key == 5) << key;

    EXPECT_EQ (ShellTesting::currentMultiOf (m), 0);
    EXPECT_EQ (ShellTesting::playPanelOf (m).getCurrentMulti(), 0);
    EXPECT_EQ (positionInWindow (pitchButton (m)), home);
    EXPECT_EQ (volumeFader (m).getValue(), volume);

    // A value above 127 counts as 127.
    keyboard->sendRaw (message (1, 1, 0xF0));
    ASSERT_TRUE (shownWhen ([&] { return volumeFader (m).getValue() == 100.0; }));
}

TEST_F (Surface, InEditModeTheKeyboardsMessagesAreNotShown)
{
    startConnected();
    fromKeyboard (0, 39, 100);
    fromKeyboard (2, 30, 0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ports->sentMessages().size() > 0; }));
    pumpMessages (50);

    EXPECT_FALSE (pianoKeyboard (*main).isHighlighted (39));
    EXPECT_EQ (ShellTesting::currentMultiOf (*main), 0);
}

TEST_F (Surface, InEditModeAPressedControlOpensItsPageAndIsLit)
{
    startShell();
    auto& m = *main;
    auto& edit = ShellTesting::editPanelOf (m);
    ShellTesting::makeMultiCurrent (m, 9);

    surfaceOf (m).controlPressed (35, 127);    // "P3"
    EXPECT_EQ (edit.getShownPage(), &edit.getButtonsPage());
    EXPECT_EQ (edit.getButtonsPage().getSelectedButton(), 2);
    EXPECT_EQ (surfaceOf (m).getSelectedControl(), 35);

    surfaceOf (m).controlPressed (25, 127);    // switch 4
    EXPECT_EQ (edit.getShownPage(), &edit.getZonesPage());
    EXPECT_EQ (edit.getZonesPage().getCurrentPage(), 3);
    EXPECT_EQ (surfaceOf (m).getSelectedControl(), 25);

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (switchButton (m, i).lightStyle, i == 3) << i;

    // A key opens the key's page and takes the light away.
    surfaceOf (m).keyDown (39);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (edit.getZonesPage().getCurrentPage(), 4);
    EXPECT_EQ (edit.getZonesPage().getPage4().keyBox().getSelectedItemIndex(), 39);
    EXPECT_EQ (surfaceOf (m).getSelectedControl(), -1);
    EXPECT_FALSE (switchButton (m, 3).lightStyle);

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
    EXPECT_EQ (surfaceOf (*main).getCurrentZone(), 2);
    EXPECT_DOUBLE_EQ (knob (*main, 4).getValue(), 60 * 100.0 / 127.0);
    EXPECT_DOUBLE_EQ (fader (*main, 1).getValue(), 67 * 100.0 / 127.0);
    EXPECT_DOUBLE_EQ (volumeFader (*main).getValue(), 12 * 100.0 / 127.0);

    // The boxes show the values at once.
    EXPECT_EQ (knobBox (*main, 4).getText(), "60");
    EXPECT_EQ (faderBox (*main, 1).getText(), "67");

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
            surfaceOf (*main).controlMoved (id, valueOf (id, round));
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
