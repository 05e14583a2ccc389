// The Play Mode surface in the main window on a real display, driven through
// the framework's own pointer, against the simulated keyboard.
#include "EditorWindowShell.h"

#include "pages/Page3Content.h"
#include "support/SurfaceControls.h"

using namespace KeyboardTesting;
using EditorWindowTesting::writePicture;
using namespace SurfaceControls;

namespace
{
    class SurfaceWindow : public EditorWindowShell
    {
    protected:
        void connect()
        {
            ASSERT_TRUE (shown->connectDevice (outputIndexOf (outputName)));
            ASSERT_TRUE (connectionSettled());
        }

        void enterPlayMode()
        {
            const int before = closing.endsSeen();
            dialogs->answer (true);
            click (playModeButton);
            ASSERT_TRUE (waitForClosingAllowedAgain (before));
            ASSERT_TRUE (ShellTesting::playModeShown (*shown));
            pumpMessages (30);
        }
    };
}

TEST_F (SurfaceWindow, Pictures)
{
    pumpMessages (100);
    writePicture (*shown, "surface-edit.png");
    connect();
    enterPlayMode();
    writePicture (*shown, "surface-play.png");
}

namespace
{
    // Lies over the whole window and counts how often it is painted: any
    // repaint underneath paints it too.
    class PaintCounter : public juce::Component
    {
    public:
        PaintCounter()                              { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override       { ++paints; }

        // Every call posted so far has run and every repaint asked for so far
        // has been painted: the window paints all its pending area in one go,
        // so once a repaint asked for now has been painted, so have the earlier ones.
        bool caughtUp()
        {
            if (! deliverPostedMessages (20000))
                return false;

            const int before = paints;
            repaint();
            return pumpMessagesUntil ([&] { return paints > before; }, 20000);
        }

        std::atomic<int> paints { 0 };
    };

    using Event = std::tuple<int, int, int>;

    std::vector<Event> eventsOf (const SimulatedKeyboard& keyboard, int kind = -1, int param = -1)
    {
        std::vector<Event> events;

        for (const auto& e : keyboard.playEvents())
            if ((kind < 0 || e.kind == kind) && (param < 0 || e.param == param))
                events.emplace_back (e.kind, e.param, e.value);

        return events;
    }
}

TEST_F (SurfaceWindow, InPlayModeEveryControlSendsItsEvent)
{
    connect();
    enterPlayMode();
    auto& m = *shown;
    const auto heard = [&] (size_t count) { return pumpMessagesUntil ([&] { return keyboard->playEvents().size() >= count; }); };

    // The value of the newest controller event for a control, -1 before any.
    const auto lastSent = [&] (int id)
    {
        const auto sent = eventsOf (*keyboard, 1, id);
        return sent.empty() ? -1 : std::get<2> (sent.back());
    };

    // Knob 3, turned clockwise from the top: the last value it sends is the one its box shows.
    drag ({ 297, 424 }, { 322, 449 });
    const int knobValue = knobBox (m, 2).getText().getIntValue();
    EXPECT_GT (knobValue, 64);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return lastSent (13) == knobValue; }));

    for (int zone = 0; zone < 4; ++zone)
        EXPECT_EQ (surfaceOf (m).getPlayTable().row (zone)[2], knobValue) << zone;

    // Fader 4, pushed to the top.
    drag ({ 809, 466 }, { 809, 395 });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return lastSent (5) == 127; }));
    EXPECT_EQ (surfaceOf (m).getPlayTable().row (3)[9 + 3], 127);

    // Switch 2 and "P2", held until their press has gone.
    for (const auto& [at, id] : { std::pair<juce::Point<int>, int> { { 1086, 421 }, 23 }, { { 130, 420 }, 34 } })
    {
        const auto before = keyboard->playEvents().size();
        pointer->moveTo (m, at);
        pointer->press (m, at);
        ASSERT_TRUE (heard (before + 1));
        pointer->release();
        ASSERT_TRUE (heard (before + 2));
        EXPECT_EQ (eventsOf (*keyboard, 1, id), (std::vector<Event> { { 1, id, 127 }, { 1, id, 0 } }));
    }

    // The pad: the knob follows the pointer within its circle, then springs back.
    const auto padHeard = [&] (Event e) { return pumpMessagesUntil ([&] { auto x = eventsOf (*keyboard, 1, std::get<1> (e));
                                                                           return ! x.empty() && x.back() == e; }); };
    pointer->moveTo (m, { 67, 582 });
    pointer->press (m, { 67, 582 });

    for (int x = 70; x <= 120; x += 10)
        pointer->dragTo (m, { x, 582 });

    EXPECT_EQ (positionInWindow (pitchButton (m)), juce::Point<int> (97, 573));
    ASSERT_TRUE (padHeard ({ 1, 31, 127 }));
    pointer->release();
    ASSERT_TRUE (padHeard ({ 1, 31, 64 }));
    EXPECT_EQ (positionInWindow (pitchButton (m)), juce::Point<int> (57, 573));

    // A key of the on-screen keyboard: C4.
    const auto keyBefore = keyboard->playEvents().size();
    click ({ 127 + 22 * 23 + 10, 512 + 150 });
    ASSERT_TRUE (heard (keyBefore + 2));
    EXPECT_EQ (eventsOf (*keyboard, 0), (std::vector<Event> { { 0, 39, 100 }, { 0, 39, 0 } }));
}

TEST_F (SurfaceWindow, InEditModeAControlOpensItsPageAndIsLit)
{
    auto& m = *shown;
    ShellTesting::makeMultiCurrent (m, 9);
    auto& zones = ShellTesting::editPanelOf (m).getZonesPage();

    // Fader 4: its page, its light; a locked fader does not move.
    drag ({ 809, 466 }, { 809, 395 });
    EXPECT_EQ (surfaceOf (m).getSelectedControl(), 5);
    EXPECT_EQ (ShellTesting::editPanelOf (m).getShownPage(), &zones);
    EXPECT_EQ (zones.getCurrentPage(), 3);
    EXPECT_EQ (zones.getPage3().group (Page3Content::sliders).selector().getSelectedItemIndex(), 3);
    EXPECT_EQ (fader (m, 3).getValue(), 0.0);
    pumpMessages (30);
    writePicture (m, "surface-edit-fader-lit.png");

    // Knob 4 and switch 9.
    click ({ 160 + 55 * 3 + 27, 449 });
    EXPECT_EQ (surfaceOf (m).getSelectedControl(), 14);
    EXPECT_EQ (zones.getPage3().group (Page3Content::knobs).selector().getSelectedItemIndex(), 3);
    click ({ 1020 + 49 * 3 + 17, 410 + 52 + 11 });
    EXPECT_EQ (surfaceOf (m).getSelectedControl(), 30);
    EXPECT_TRUE (switchButton (m, 8).lightStyle);

    // A key: its page, no light.
    click ({ 127 + 22 * 23 + 10, 512 + 150 });
    EXPECT_EQ (surfaceOf (m).getSelectedControl(), -1);
    EXPECT_FALSE (switchButton (m, 8).lightStyle);
    EXPECT_EQ (zones.getCurrentPage(), 4);
    EXPECT_EQ (zones.getPage4().keyBox().getSelectedItemIndex(), 39);
    EXPECT_TRUE (ports->sentMessages().empty());
}

// Painting draws only: a lit switch, a lit fader or an idle Play Mode asks for no paint.
TEST_F (SurfaceWindow, AnIdleWindowPaintsNothing)
{
    PaintCounter counter;
    shown->addAndMakeVisible (counter);
    counter.setBounds (shown->getLocalBounds());

    // The start-up logo repaints the window while it fades out.
    ASSERT_TRUE (splashGone());

    // What was asked for is painted first; then the window is watched.
    const auto idleFor = [&] (int ms)
    {
        EXPECT_TRUE (counter.caughtUp());
        counter.paints = 0;
        pumpMessages (ms);
        return counter.paints.load();
    };

    counter.paints = 0;
    surfaceOf (*shown).controlPressed (25, 127);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return counter.paints > 0; }));
    EXPECT_EQ (idleFor (400), 0);

    counter.paints = 0;
    surfaceOf (*shown).controlPressed (5, 127);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return counter.paints > 0; }));
    EXPECT_EQ (idleFor (400), 0);

    connect();
    enterPlayMode();
    EXPECT_EQ (idleFor (400), 0);
    shown->removeChildComponent (&counter);
}

// A press on a part of the surface that takes no focus (the pitch pad, a
// fader, the art between the controls) leaves the focus where it was.
TEST_F (SurfaceWindow, APressWhereNothingTakesTheFocusLeavesItWhereItIs)
{
    auto& m = *shown;
    auto& focused = SurfaceControls::playModeButton (m);
    focused.grabKeyboardFocus();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return focused.hasKeyboardFocus (false); }));

    for (const auto at : { juce::Point<int> { 67, 582 }, juce::Point<int> { 40, 446 }, juce::Point<int> { 40, 487 } })
    {
        click (at);
        EXPECT_TRUE (focused.hasKeyboardFocus (false)) << at.toString() << ": "
            << (juce::Component::getCurrentlyFocusedComponent() != nullptr ? juce::Component::getCurrentlyFocusedComponent()->getComponentID() : "none");
    }

    // A control that takes the focus still does.
    click (centreOf (knobBox (m, 0)));
    EXPECT_TRUE (knobBox (m, 0).hasKeyboardFocus (false));
}
