#include "TransferTesting.h"

#include "device/ReceiveExchange.h"
#include "device/SendExchange.h"
#include "support/device/ExchangeLockstep.h"

// Answers that come late (just past their wait, and much later), twice, in
// swapped order, bunched or not at all, both ways, on a multi and on the
// global block. What the keyboard hears is checked message by message: an
// answer taken for the wrong message shows as a message too many or too few,
// or as a block the keyboard cannot put together.

namespace
{
    // Late by messages, not by time: an answer postponed until the keyboard
    // hears one more message comes after the editor gave up waiting and sent
    // again; one postponed for more comes later still.
    constexpr int justPast = 1;

    enum class Block { multi, global };

    const char* nameOf (Block block)    { return block == Block::multi ? "multi" : "global"; }

    struct ExchangeCase
    {
        const char* name;
        Block block;
        std::vector<Fault> faults;
        std::string heard;            // what the keyboard hears, exactly; empty: not checked
        const char* status;
    };

    void PrintTo (const ExchangeCase& c, std::ostream* os)    { *os << nameOf (c.block) << ": " << c.name; }

    std::string caseName (const testing::TestParamInfo<ExchangeCase>& info)
    {
        std::string name = std::string (nameOf (info.param.block)) + "_";

        for (const char* c = info.param.name; *c != 0; ++c)
            name += std::isalnum (static_cast<unsigned char> (*c)) ? *c : '_';

        return name;
    }

    // A multi's send: the request, the header, packages 0 to 97 and the end.
    std::string multiSend (const std::string& hdr, int from, const std::string& middle, int to)
    {
        return "req " + hdr + packets (0, from) + " " + middle + packets (to, 98) + " eof";
    }

    // A reception: the request, then one Ack for the header and each packet (99 for a multi, 3 for the global block).
    std::string reception (const std::string& before, int acks, const std::string& middle, int acksAfter)
    {
        return before + " ack*" + std::to_string (acks) + " " + middle + (acksAfter > 0 ? " ack*" + std::to_string (acksAfter) : "");
    }

    std::vector<ExchangeCase> receptionCases()
    {
        using B = Block;
        using K = FaultKind;

        return {
            // The keyboard, asked for packet n, sends n + 1, and again on every Nak.
            { "two packets swapped", B::multi, { { Heard::ack, 40, 1, K::packetsSwapped } }, "req ack*41 nak*8 can", busy },
            { "two packets swapped", B::global, { { Heard::ack, 0, 1, K::packetsSwapped } }, "req ack nak*8 can", busy },

            { "a packet sent twice", B::multi, { { Heard::ack, 10, 1, K::answerTwice } }, "", ok },
            { "a packet sent twice", B::global, { { Heard::ack, 1, 1, K::answerTwice } }, "", ok },

            { "a packet lost", B::multi, { { Heard::ack, 10, 1, K::noAnswer } }, reception ("req", 11, "nak", 88), ok },

            // Its Nak at the time-out draws the packet again after the late one: that copy is dropped, not acknowledged.
            { "a packet just past its wait", B::multi, { Fault::postpone (Heard::ack, 10, justPast) }, reception ("req", 11, "nak", 88), ok },
            { "a packet just past its wait", B::global, { Fault::postpone (Heard::ack, 0, justPast) }, reception ("req", 1, "nak", 2), ok },

            // The copy comes at once, the late one after the next packet is in: it is dropped, not refused.
            { "a packet much later than its wait", B::multi, { Fault::postpone (Heard::ack, 10, 3, true) }, reception ("req", 11, "nak", 88), ok },
            { "a packet much later than its wait", B::global, { Fault::postpone (Heard::ack, 0, 3, true) }, reception ("req", 1, "nak", 2), ok },

            // A packet held back, and given after the next: the copy drawn by the Nak goes first.
            { "two answers swapped", B::multi, { { Heard::ack, 10, 1, K::answerAfterNext } }, reception ("req", 11, "nak", 88), ok },
            { "two answers swapped", B::global, { { Heard::ack, 1, 1, K::answerAfterNext } }, reception ("req", 2, "nak", 1), ok },

            // A packet and its copies for two Naks arrive at once.
            { "answers bunched", B::multi, { Fault::bunch (Heard::ack, 10, 2) }, reception ("req", 11, "nak*2", 88), ok },
            { "answers bunched", B::global, { Fault::bunch (Heard::ack, 0, 2) }, reception ("req", 1, "nak*2", 2), ok },

            // The request goes out again; the second header is dropped, not acknowledged.
            { "the header just past its wait", B::multi, { Fault::postpone (Heard::request, 0, justPast) }, "req*2 ack*99", ok },
            { "the header just past its wait", B::global, { Fault::postpone (Heard::request, 0, justPast) }, "req*2 ack*3", ok },
            { "the header much later than its wait", B::multi, { Fault::postpone (Heard::request, 0, 3, true) }, "req*2 ack*99", ok },
            { "the header much later than its wait", B::global, { Fault::postpone (Heard::request, 0, 3, true) }, "req*2 ack*3", ok },
        };
    }

    std::vector<ExchangeCase> sendCases()
    {
        using B = Block;
        using K = FaultKind;

        return {
            // The package goes out again; both of its answers are taken before the next package, whose Nak is then its own.
            { "an answer just past its wait", B::multi, { Fault::postpone (Heard::packet, 10, justPast), { Heard::packet, 12, 1, K::nak } },
              multiSend ("hdr", 10, "p10*2 p11*2", 12), ok },
            { "an answer just past its wait", B::global, { Fault::postpone (Heard::packet, 0, justPast), { Heard::packet, 2, 1, K::nak } },
              "req hdr p0*2 p1*2 eof", ok },
            { "an answer much later than its wait", B::multi, { Fault::postpone (Heard::packet, 10, 2), { Heard::packet, 13, 1, K::nak } },
              multiSend ("hdr", 10, "p10*3 p11*2", 12), ok },
            { "an answer much later than its wait", B::global, { Fault::postpone (Heard::packet, 1, 2) }, "req hdr p0 p1*3 eof", ok },

            // A refusal that comes after the package went out again: the copy's answer decides.
            { "a refusal just past its wait", B::multi, { Fault (Heard::packet, 10, 1, K::nak).after (justPast) },
              multiSend ("hdr", 10, "p10*2", 11), ok },
            { "a refusal just past its wait", B::global, { Fault (Heard::packet, 0, 1, K::nak).after (justPast) }, "req hdr p0*2 p1 eof", ok },
            { "the header refused just past its wait", B::multi, { Fault (Heard::header, 0, 1, K::nak).after (justPast) },
              multiSend ("hdr*2", 0, "", 0), ok },

            { "the header's answer just past its wait", B::multi, { Fault::postpone (Heard::header, 0, justPast), { Heard::packet, 0, 1, K::nak } },
              multiSend ("hdr*2", 0, "p0*2", 1), ok },
            { "the header's answer just past its wait", B::global, { Fault::postpone (Heard::header, 0, justPast), { Heard::packet, 0, 1, K::nak } },
              "req hdr*2 p0*2 p1 eof", ok },
            { "the header's answer much later than its wait", B::multi, { Fault::postpone (Heard::header, 0, 2), { Heard::packet, 0, 1, K::nak } },
              multiSend ("hdr*3", 0, "p0*2", 1), ok },

            { "an answer lost", B::multi, { { Heard::packet, 10, 1, K::noAnswer } }, multiSend ("hdr", 10, "p10*2", 11), ok },
            { "the header's answer lost", B::multi, { { Heard::header, 0, 1, K::noAnswer } }, multiSend ("hdr*2", 0, "", 0), ok },

            { "an answer sent twice", B::multi, { { Heard::packet, 10, 1, K::answerTwice } }, multiSend ("hdr", 0, "", 0), ok },
            { "an answer sent twice", B::global, { { Heard::packet, 0, 1, K::answerTwice } }, "req hdr p0 p1 eof", ok },

            { "two answers swapped", B::multi, { { Heard::packet, 10, 1, K::answerAfterNext } }, multiSend ("hdr", 10, "p10*2", 11), ok },
            { "two answers swapped", B::global, { { Heard::packet, 1, 1, K::answerAfterNext } }, "req hdr p0 p1*2 eof", ok },

            { "answers bunched", B::multi, { Fault::bunch (Heard::packet, 10, 2) }, multiSend ("hdr", 10, "p10*3", 11), ok },
            { "answers bunched", B::global, { Fault::bunch (Heard::packet, 0, 2) }, "req hdr p0*3 p1 eof", ok },
        };
    }

    // Answers to one message that arrive together, before the exchange answers the first of them.
    std::vector<ExchangeCase> receptionsTogether()
    {
        using B = Block;
        using K = FaultKind;

        return {
            { "a packet sent twice at once", B::multi, { { Heard::ack, 10, 1, K::answerTwice } }, "req ack*99", ok },
            { "a packet sent twice at once", B::global, { { Heard::ack, 1, 1, K::answerTwice } }, "req ack*3", ok },
            { "the header sent twice at once", B::multi, { { Heard::request, 0, 1, K::answerTwice } }, "req ack*99", ok },

            // Sent again after its Ack went out: the keyboard missed the Ack and gets it again.
            { "a packet again after its Ack", B::multi, { { Heard::ack, 10, 1, K::packetTwice } }, "req ack*100", ok },
            { "a packet again after its Ack", B::global, { { Heard::ack, 1, 1, K::packetTwice } }, "req ack*4", ok },
        };
    }

    // The second of two answers is no answer to what went out after the first.
    std::vector<ExchangeCase> sendsTogether()
    {
        using B = Block;
        using K = FaultKind;

        return {
            { "an answer twice at once, the next package refused", B::multi,
              { { Heard::packet, 10, 1, K::answerTwice }, { Heard::packet, 11, 1, K::nak } }, multiSend ("hdr", 10, "p10 p11*2", 12), ok },
            { "an answer twice at once, the next package refused", B::global,
              { { Heard::packet, 0, 1, K::answerTwice }, { Heard::packet, 1, 1, K::nak } }, "req hdr p0 p1*2 eof", ok },
            { "the request's answer twice at once, the header refused", B::multi,
              { { Heard::request, 0, 1, K::answerTwice }, { Heard::header, 0, 1, K::nak } }, "req hdr", busy },
        };
    }
}

class LateAndOutOfOrderReceptions : public LinkTest, public testing::WithParamInterface<ExchangeCase> {};

TEST_P (LateAndOutOfOrderReceptions, StoreNothingTheKeyboardDidNotSend)
{
    const auto& c = GetParam();
    addFaults (c.faults);

    const auto outcome = c.block == Block::multi ? rig.receiveMulti (12, false) : rig.receiveGlobal();

    if (! c.heard.empty())
    {
        EXPECT_EQ (heardLog (tokens (c.heard)), tokens (c.heard));
    }

    EXPECT_EQ (outcome.text, c.status);
    const auto sent = c.block == Block::multi ? rig.keyboard.multi (12) : rig.keyboard.global();
    EXPECT_EQ (outcome.data, outcome.succeeded() ? sent : MidiBytes {});
}

INSTANTIATE_TEST_SUITE_P (Answers, LateAndOutOfOrderReceptions, testing::ValuesIn (receptionCases()), caseName);

class LateAndOutOfOrderSends : public LinkTest, public testing::WithParamInterface<ExchangeCase> {};

TEST_P (LateAndOutOfOrderSends, TheKeyboardStoresTheBlockSent)
{
    const auto& c = GetParam();
    addFaults (c.faults);
    const auto multi = patternedMulti (4, "Late");
    const auto global = patternedGlobal (4);

    const auto outcome = c.block == Block::multi ? rig.sendMulti (multi.data(), 33, false) : rig.sendGlobal (global.data(), 0);

    EXPECT_EQ (heardLog (tokens (c.heard)), tokens (c.heard));
    EXPECT_EQ (outcome.text, c.status);
    ASSERT_EQ (rig.keyboard.blocksStored(), outcome.succeeded() ? 1 : 0);

    if (outcome.succeeded())
    {
        EXPECT_EQ (c.block == Block::multi ? rig.keyboard.multi (33) : rig.keyboard.global(),
                   c.block == Block::multi ? multi : MidiBytes (global.begin(), global.begin() + 128));
    }
}

INSTANTIATE_TEST_SUITE_P (Answers, LateAndOutOfOrderSends, testing::ValuesIn (sendCases()), caseName);

// A global packet so late that it comes while the next reception runs: it is
// never taken for that one's packet of the same number.
TEST_F (LinkTest, AnAnswerLateForOneReceptionIsNotStoredInTheNext)
{
    // Its copy comes at the Nak; it comes itself while the multi's packet 5 is awaited.
    addFaults ({ Fault::postpone (Heard::ack, 0, 10, true) });

    ASSERT_EQ (rig.receiveGlobal().text, ok);
    const auto next = rig.receiveMulti (40, false);

    ASSERT_EQ (next.text, ok);
    EXPECT_EQ (next.data, rig.keyboard.multi (40));
    EXPECT_EQ (rig.keyboard.countOf (Heard::nak), 2) << "one Nak each: the late packet, from behind, drew one in the second";
}

// The header's answer unanswered past the retries ends the send with Cancel, as a package's does.
TEST_F (LinkTest, AMultiHeaderUnansweredSixTimesGivesUp)
{
    addFaults ({ { Heard::header, 0, 6, FaultKind::noAnswer } });
    const auto multi = patternedMulti (5, "Gone");

    const auto outcome = rig.sendMulti (multi.data(), 20, false);

    EXPECT_EQ (heardLog (tokens ("req hdr*6 can")), tokens ("req hdr*6 can"));
    EXPECT_EQ (outcome.text, busy);
    EXPECT_EQ (rig.keyboard.blocksStored(), 0);
}

// The exchanges alone, against the keyboard in lockstep: the link's threads
// cannot be made to show these orders every time.
class ReceptionsInLockstep : public testing::TestWithParam<ExchangeCase> {};

TEST_P (ReceptionsInLockstep, TakeEachAnswerOnce)
{
    const auto& c = GetParam();
    ExchangeLockstep lockstep;
    auto& keyboard = lockstep.keyboard();

    for (const auto& fault : c.faults)
        keyboard.addFault (fault);

    ReceiveExchange exchange (c.block == Block::multi ? BlockKind::multi : BlockKind::global, 12, false,
                              LinkTimings().receiveFailureLimit);
    const auto end = lockstep.run (exchange);

    EXPECT_EQ (keyboard.log(), tokens (c.heard));
    EXPECT_EQ (end.status, c.status);
    EXPECT_EQ (end.data, ! end.succeeded() ? MidiBytes {} : c.block == Block::multi ? keyboard.multi (12) : keyboard.global());
    EXPECT_THAT (keyboard.surprises(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P (Answers, ReceptionsInLockstep, testing::ValuesIn (receptionsTogether()), caseName);

class SendsInLockstep : public testing::TestWithParam<ExchangeCase> {};

TEST_P (SendsInLockstep, TakeEachAnswerForItsOwnMessage)
{
    const auto& c = GetParam();
    ExchangeLockstep lockstep;
    auto& keyboard = lockstep.keyboard();

    for (const auto& fault : c.faults)
        keyboard.addFault (fault);

    const bool multi = c.block == Block::multi;
    const auto block = multi ? patternedMulti (6, "Twice") : patternedGlobal (6);
    SendExchange exchange (multi ? BlockKind::multi : BlockKind::global, block.data(), multi ? 33 : 0, false, LinkTimings().sendRetryLimit);
    const auto end = lockstep.run (exchange);

    EXPECT_EQ (keyboard.log(), tokens (c.heard));
    EXPECT_EQ (end.status, c.status);
    ASSERT_EQ (keyboard.blocksStored(), end.succeeded() ? 1 : 0);

    if (end.succeeded())
    {
        EXPECT_EQ (multi ? keyboard.multi (33) : keyboard.global(), multi ? block : MidiBytes (block.begin(), block.begin() + 128));
    }

    EXPECT_THAT (keyboard.surprises(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P (Answers, SendsInLockstep, testing::ValuesIn (sendsTogether()), caseName);
