// The Play Mode surface on its own, on a link that records what it is asked
// to send: its controls and their places, the events it sends in Play Mode,
// the keyboard's own moves it shows, the play table and Edit Mode's pages.
#include <gtest/gtest.h>

#include "PlayMessages.h"
#include "SyntheticMouse.h"
#include "shell/surface/PadPositions.h"
#include "support/MessageLoop.h"
#include "support/SurfaceControls.h"

#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

using namespace SurfaceControls;

namespace
{
    using Event = std::tuple<int, int, int>;

    // The device link as the surface sees it; sends come from the message
    // thread and from the sender's thread.
    class RecordingLink final : public PlayEvents
    {
    public:
        void sendPlayEvent (int kind, int param, int value) override
        {
            const std::lock_guard<std::mutex> guard (lock);
            sent.emplace_back (kind, param, value);
        }

        bool isConnected() const override   { return connected.load(); }

        std::vector<Event> events() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return sent;
        }

        std::atomic<bool> connected { true };

    private:
        mutable std::mutex lock;
        std::vector<Event> sent;
    };

    using PlayMessages::message;

    class SurfaceAlone : public testing::Test
    {
    protected:
        RecordingLink link;
        std::atomic<bool> playMode { false };
        std::vector<std::pair<int, int>> shownControls;
        std::vector<int> multis;
        PlayModeSurface surface { link, playMode };
        MultiBlock multi {};

        SurfaceAlone()
        {
            surface.setBounds (PlayModeSurface::areaInWindow());
            surface.outlets.showControl = [this] (int id, int entry) { shownControls.emplace_back (id, entry); };
            surface.outlets.keyboardChangedMulti = [this] (int m) { multis.push_back (m); };
            surface.reloadPlayTable (0, multi);
        }

        ~SurfaceAlone() override
        {
            surface.closeIncoming();
            surface.stopSender();
        }

        void enterPlayMode()
        {
            playMode = true;
            surface.setInteractive (true);
            surface.startSender();
            surface.wakeSender();
        }

        bool eventsHeard (size_t count)
        {
            return pumpMessagesUntil ([&] { return link.events().size() >= count; });
        }

        // The keyboard's messages, handed over on a thread of their own as the MIDI input thread does.
        void fromKeyboard (const std::vector<MidiBytes>& messages)
        {
            std::thread input ([&]
            {
                for (const auto& bytes : messages)
                    surface.handleIncoming (bytes);
            });
            input.join();
        }

        bool shownWhen (const std::function<bool()>& condition)
        {
            return pumpMessagesUntil (condition) && deliverPostedMessages();
        }

        static void press (juce::Component& c)      { c.mouseDown (SyntheticMouse::at (c, { 5.0f, 5.0f })); }
        static void release (juce::Component& c)    { c.mouseUp (SyntheticMouse::at (c, { 5.0f, 5.0f })); }
    };
}

TEST_F (SurfaceAlone, EveryControlAtItsPlaceAboveTheOnesBefore)
{
    std::vector<juce::Component*> order;
    const auto place = [&] (juce::Component& c, juce::Rectangle<int> bounds)
    {
        EXPECT_EQ (c.getParentComponent(), &surface) << order.size();
        EXPECT_EQ (inWindow (c), bounds) << order.size();
        order.push_back (&c);
    };

    const juce::Point<int> buttons[] = { { 69, 409 }, { 113, 409 }, { 69, 441 }, { 113, 441 }, { 69, 473 }, { 113, 473 } };
    const char* const texts[] = { "P1", "P2", "P3", "P4", "-", "+" };

    for (int i = 0; i < 6; ++i)
    {
        place (surfaceButton (surface, i), { buttons[i].x, buttons[i].y, 34, 22 });
        EXPECT_EQ (surfaceButton (surface, i).getText(), texts[i]);
    }

    place (pitchButton (surface), { 58, 573, 18, 18 });
    place (pitchPanel (surface), { 27, 542, 80, 80 });
    EXPECT_EQ (pitchPanel (surface).target.getComponent(), &pitchButton (surface));

    for (int i = 0; i < 9; ++i)
    {
        place (switchButton (surface, i), { 1020 + 49 * (i % 5), 410 + 52 * (i / 5), 34, 22 });
        EXPECT_EQ (switchButton (surface, i).getText(), juce::String::formatted ("%.2d", i + 1));
    }

    for (int i = 0; i < 9; ++i)
        place (knobBox (surface, i), { 173 + 55 * i, 480, 29, 15 });

    for (int i = 0; i < 9; ++i)
        place (faderBox (surface, i), { 693 + 34 * i, 480, 29, 15 });

    for (int i = 0; i < 9; ++i)
        place (knob (surface, i), { 160 + 55 * i, 420, 55, 58 });

    for (int i = 0; i < 9; ++i)
        place (fader (surface, i), { 697 + 34 * i, 405, 20, 68 });

    place (volumeFader (surface), { 30, 412, 20, 68 });
    place (pianoKeyboard (surface), { 127, 512, 1142, 160 });
    EXPECT_EQ (surface.getNumChildComponents(), (int) order.size());

    // Later children lie on top.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT (surface.getIndexOfChildComponent (order[i - 1]), surface.getIndexOfChildComponent (order[i])) << i;

    // Edit Mode: every value box shows 0, the knobs and faders are locked.
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (knobBox (surface, i).getText(), "0");
        EXPECT_EQ (faderBox (surface, i).getText(), "0");
        EXPECT_TRUE (knobBox (surface, i).isReadOnly());
        EXPECT_TRUE (knob (surface, i).getKnob().locked);
        EXPECT_TRUE (fader (surface, i).isLocked());
    }

    // The window's background shows through, and a click on the art reaches it.
    EXPECT_FALSE (surface.isOpaque());
    EXPECT_EQ (surface.getComponentAt (40, 487 - 370), nullptr);
}

TEST_F (SurfaceAlone, InPlayModeButtonsSwitchesAndKeysSendTheirEvents)
{
    enterPlayMode();

    press (surfaceButton (surface, 1));         // "P2"
    ASSERT_TRUE (eventsHeard (1));
    release (surfaceButton (surface, 1));
    ASSERT_TRUE (eventsHeard (2));

    press (switchButton (surface, 1));          // switch 2
    ASSERT_TRUE (eventsHeard (3));
    release (switchButton (surface, 1));
    ASSERT_TRUE (eventsHeard (4));

    // Keys go at once, with velocity 100.
    auto& keys = pianoKeyboard (surface);
    const auto c4 = keys.getWhiteKeys()[23];
    keys.mouseDown (SyntheticMouse::at (keys, { (float) c4.x + 5.0f, 150.0f }));
    keys.mouseUp (SyntheticMouse::at (keys, { (float) c4.x + 5.0f, 150.0f }));
    ASSERT_TRUE (eventsHeard (6));

    EXPECT_EQ (link.events(), (std::vector<Event> { { 1, 34, 127 }, { 1, 34, 0 }, { 1, 23, 127 }, { 1, 23, 0 },
                                                    { 0, 39, 100 }, { 0, 39, 0 } }));
    EXPECT_TRUE (shownControls.empty());
}

TEST_F (SurfaceAlone, OfChangesWithinOneSendOnlyTheNewestGoes)
{
    enterPlayMode();

    // "P1" and then switch 2 before the next send: only the switch.
    press (surfaceButton (surface, 0));
    press (switchButton (surface, 1));
    ASSERT_TRUE (eventsHeard (1));
    pumpMessages (60);
    EXPECT_EQ (link.events(), (std::vector<Event> { { 1, 23, 127 } }));
}

TEST_F (SurfaceAlone, TheKeyboardsOwnMovesShowWithoutAnEventBack)
{
    enterPlayMode();

    fromKeyboard ({ message (0, 39, 90), message (0, 87, 1) });
    ASSERT_TRUE (shownWhen ([&] { return pianoKeyboard (surface).isHighlighted (87); }));
    EXPECT_TRUE (pianoKeyboard (surface).isHighlighted (39));
    fromKeyboard ({ message (0, 39, 0) });
    ASSERT_TRUE (shownWhen ([&] { return ! pianoKeyboard (surface).isHighlighted (39); }));

    fromKeyboard ({ message (1, 1, 127) });
    ASSERT_TRUE (shownWhen ([&] { return volumeFader (surface).getValue() == 100.0; }));
    fromKeyboard ({ message (1, 1, 64) });
    ASSERT_TRUE (shownWhen ([&] { return volumeFader (surface).getValue() == 50.0; }));

    // The joystick: each axis keeps the other's last value.
    fromKeyboard ({ message (1, 31, 0) });
    ASSERT_TRUE (shownWhen ([&] { return positionInWindow (pitchButton (surface)) == juce::Point<int> (25, 573); }));
    fromKeyboard ({ message (1, 32, 0) });
    ASSERT_TRUE (shownWhen ([&] { return positionInWindow (pitchButton (surface)) == juce::Point<int> (26, 599); }));
    fromKeyboard ({ message (1, 31, 127), message (1, 32, 127) });
    ASSERT_TRUE (shownWhen ([&] { return positionInWindow (pitchButton (surface)) == juce::Point<int> (87, 546); }));

    // Other controls do not follow the keyboard; a multi change goes to the owner.
    fromKeyboard ({ message (1, 13, 100), message (2, 12, 0) });
    ASSERT_TRUE (shownWhen ([&] { return ! multis.empty(); }));
    EXPECT_EQ (multis, std::vector<int> { 12 });
    EXPECT_EQ (knob (surface, 2).getValue(), 0.0);

    pumpMessages (60);
    EXPECT_TRUE (link.events().empty());
}

TEST_F (SurfaceAlone, MessagesOutsideTheirRangesChangeNothing)
{
    enterPlayMode();
    const auto home = positionInWindow (pitchButton (surface));
    const double volume = volumeFader (surface).getValue();

    // A message after them all still shows: every one before was read and refused.
    auto messages = PlayMessages::refused();
    messages.push_back (message (0, 5, 100));
    fromKeyboard (messages);
    ASSERT_TRUE (shownWhen ([&] { return pianoKeyboard (surface).isHighlighted (5); }));

    for (int key = 0; key < PianoKeyBoard::keyCount; ++key)
        EXPECT_EQ (pianoKeyboard (surface).isHighlighted (key), key == 5) << key;

    EXPECT_TRUE (multis.empty());
    EXPECT_EQ (positionInWindow (pitchButton (surface)), home);
    EXPECT_EQ (volumeFader (surface).getValue(), volume);

    // A value above 127 counts as 127.
    fromKeyboard ({ message (1, 1, 0xF0) });
    ASSERT_TRUE (shownWhen ([&] { return volumeFader (surface).getValue() == 100.0; }));
}

TEST_F (SurfaceAlone, AfterClosingNoIncomingMessageIsShown)
{
    enterPlayMode();
    surface.closeIncoming();
    fromKeyboard ({ message (0, 39, 100), message (1, 1, 127), message (2, 30, 0) });
    pumpMessages (50);

    EXPECT_FALSE (pianoKeyboard (surface).isHighlighted (39));
    EXPECT_EQ (volumeFader (surface).getValue(), 0.0);
    EXPECT_TRUE (multis.empty());
}

TEST_F (SurfaceAlone, InEditModeAPressedControlOpensItsPageAndIsLit)
{
    surface.controlPressed (35, 127);           // "P3"
    EXPECT_EQ (surface.getSelectedControl(), 35);

    surface.controlPressed (25, 127);           // switch 4
    EXPECT_EQ (surface.getSelectedControl(), 25);

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (switchButton (surface, i).lightStyle, i == 3) << i;

    // A key opens the key's page and takes the light away.
    surface.keyDown (39);
    EXPECT_EQ (surface.getSelectedControl(), -1);
    EXPECT_FALSE (switchButton (surface, 3).lightStyle);

    EXPECT_EQ (shownControls, (std::vector<std::pair<int, int>> { { 35, 0 }, { 25, 0 }, { 39, 39 } }));

    // Nothing goes to a keyboard in Edit Mode.
    EXPECT_TRUE (link.events().empty());
}

TEST_F (SurfaceAlone, AZoneChosenShowsItsRowOfThePlayTable)
{
    for (int z = 0; z < 4; ++z)
    {
        multi.zones[z].bytes[179 + 8 * 4] = (uint8_t) (30 * z);       // knob 5
        multi.zones[z].bytes[275 + 8 * 1] = (uint8_t) (127 - 30 * z); // fader 2
        multi.zones[z].bytes[371] = (uint8_t) (10 + z);               // volume
    }

    surface.reloadPlayTable (-1, multi);
    surface.selectZone (2);
    EXPECT_EQ (surface.getCurrentZone(), 2);
    EXPECT_DOUBLE_EQ (knob (surface, 4).getValue(), 60 * 100.0 / 127.0);
    EXPECT_DOUBLE_EQ (fader (surface, 1).getValue(), 67 * 100.0 / 127.0);
    EXPECT_DOUBLE_EQ (volumeFader (surface).getValue(), 12 * 100.0 / 127.0);

    // The boxes show the values at once.
    EXPECT_EQ (knobBox (surface, 4).getText(), "60");
    EXPECT_EQ (faderBox (surface, 1).getText(), "67");
}

// Moves from the message thread while the sender sends: every event the link
// gets is one that was made, never one control's id with another's value.
TEST_F (SurfaceAlone, MovesWhileTheSenderSendsNeverMixTwoEvents)
{
    enterPlayMode();

    std::set<std::pair<int, int>> made;
    const auto valueOf = [] (int id, int round) { return (id * 37 + round * 11) % 128; };

    for (int round = 0; round < 200; ++round)
    {
        for (int id = 11; id <= 19; ++id)
        {
            surface.controlMoved (id, valueOf (id, round));
            made.emplace (id, valueOf (id, round));
        }

        if (round % 10 == 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    ASSERT_TRUE (eventsHeard (1));
    pumpMessages (60);

    const auto events = link.events();
    ASSERT_FALSE (events.empty());

    for (const auto& [kind, param, value] : events)
    {
        EXPECT_EQ (kind, 1);
        EXPECT_TRUE (made.count ({ param, value }) == 1) << param << " " << value;
    }

    // The last change went last.
    EXPECT_EQ (std::get<1> (events.back()), 19);
    EXPECT_EQ (std::get<2> (events.back()), valueOf (19, 199));
}
