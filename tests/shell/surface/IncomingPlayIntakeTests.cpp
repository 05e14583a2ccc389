// The intake of the keyboard's Play Mode messages: keys at once on the
// thread that hands them over, the newest of the other moves shown on the
// message thread one update at a time, nothing after closing.
#include <gtest/gtest.h>

#include "PlayMessages.h"
#include "shell/surface/IncomingPlayIntake.h"
#include "support/MessageLoop.h"

#include <thread>
#include <vector>

using PlayMessages::message;

namespace
{
    // Records every outlet call, together with the thread it ran on or whether it ran on the
    // message thread, so a test can check where each output happened.
    struct Recorded
    {
        std::vector<std::pair<int, bool>> keys;
        std::vector<std::thread::id> keyThreads;
        std::vector<IncomingPlayIntake::Moves> shown;
        std::vector<bool> shownOnMessageThread;
    };

    class Intake : public testing::Test
    {
    protected:
        Recorded recorded;
        // Declared after recorded, so it is destroyed before the vectors its outlets write into.
        IncomingPlayIntake intake;

        Intake()
        {
            intake.outlets.keyPlayed = [this] (int key, bool down)
            {
                recorded.keys.emplace_back (key, down);
                recorded.keyThreads.push_back (std::this_thread::get_id());
            };
            intake.outlets.showMoves = [this] (const IncomingPlayIntake::Moves& moves)
            {
                recorded.shown.push_back (moves);
                recorded.shownOnMessageThread.push_back (juce::MessageManager::getInstance()->isThisTheMessageThread());
            };
        }

        // Hands every message over, in order, on a new thread and returns that thread's id.
        std::thread::id fromKeyboard (const std::vector<MidiBytes>& messages)
        {
            std::thread input ([&]
            {
                for (const auto& bytes : messages)
                    intake.handle (bytes);
            });
            // The id is read before join because a joined std::thread reports a default id.
            const auto id = input.get_id();
            input.join();
            return id;
        }
    };
}

// Keys arrive through keyPlayed during handle itself, before any posted message is delivered, and
// they post no update of the shown moves.
TEST_F (Intake, KeysGoOutAtOnceOnTheThreadThatHandsThemOver)
{
    const auto input = fromKeyboard ({ message (0, 39, 90), message (0, 87, 1), message (0, 39, 0) });

    EXPECT_EQ (recorded.keys, (std::vector<std::pair<int, bool>> { { 39, true }, { 87, true }, { 39, false } }));
    EXPECT_EQ (recorded.keyThreads, std::vector<std::thread::id> (3, input));
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_TRUE (recorded.shown.empty());
}

// A hundred volume messages and two pitch moves in one burst give a single update that carries
// only the newest of each. Volume 99 shows as 99 * 100 / 127 = 77, and the knob reflects X 0
// followed by Y 127.
TEST_F (Intake, OneUpdateShowsTheNewestOfEachKind)
{
    std::vector<MidiBytes> burst;

    for (int v = 0; v < 100; ++v)
        burst.push_back (message (1, 1, v));

    burst.push_back (message (1, 31, 0));
    burst.push_back (message (1, 32, 127));
    fromKeyboard (burst);
    ASSERT_TRUE (deliverPostedMessages());

    ASSERT_EQ (recorded.shown.size(), 1u);
    EXPECT_TRUE (recorded.shownOnMessageThread.front());
    const auto& moves = recorded.shown.front();
    EXPECT_EQ (moves.volume, 99 * 100 / 127);
    // -1 marks a kind with nothing to show.
    EXPECT_EQ (moves.multi, -1);
    ASSERT_TRUE (moves.knob.has_value());
    EXPECT_EQ (*moves.knob, *padPosition (0, 127));
}

// A multi change in the same pending update clears the volume not yet shown, so only the multi is
// reported.
TEST_F (Intake, AMultiChangeTakesTheVolumeNotYetShown)
{
    fromKeyboard ({ message (1, 1, 127), message (2, 12, 0) });
    ASSERT_TRUE (deliverPostedMessages());

    ASSERT_EQ (recorded.shown.size(), 1u);
    EXPECT_EQ (recorded.shown.front().multi, 12);
    EXPECT_EQ (recorded.shown.front().volume, -1);
    EXPECT_FALSE (recorded.shown.front().knob.has_value());
}

TEST_F (Intake, RefusedMessagesShowNothing)
{
    fromKeyboard (PlayMessages::refused());
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_TRUE (recorded.keys.empty());
    EXPECT_TRUE (recorded.shown.empty());
}

TEST_F (Intake, AfterClosingNothingIsHandled)
{
    // close comes before any message, so even keys, which do not wait for the message thread, must
    // be dropped.
    intake.close();
    fromKeyboard ({ message (0, 39, 100), message (1, 1, 127), message (2, 30, 0) });
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_TRUE (recorded.keys.empty());
    EXPECT_TRUE (recorded.shown.empty());
}

// The update is posted from handle but delivered only after the intake is destroyed, and the
// outlet must not run then.
TEST_F (Intake, AnUpdatePostedBeforeTheIntakeGoesDoesNothing)
{
    auto shortLived = std::make_unique<IncomingPlayIntake>();
    int shown = 0;
    shortLived->outlets.showMoves = [&shown] (const IncomingPlayIntake::Moves&) { ++shown; };

    std::thread input ([&] { shortLived->handle (message (1, 1, 64)); });
    input.join();
    shortLived.reset();

    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (shown, 0);
}
