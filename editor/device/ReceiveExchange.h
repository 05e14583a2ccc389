#pragma once

#include <vector>

#include "BlockExchange.h"
#include "C_Package.h"

// Receiving a block: request until the keyboard's header, then an Ack per
// packet and a Nak per failure, until EndOfFile (or, for a multi, a time-out
// once every package is in). failureLimit failures in a row give up with
// Cancel. The block is delivered only when it holds together: the packets
// numbered 0, 1, 2 ... in order, as many packed bytes as the header
// announced, and for the global block its tag.
//
// Packets are stored by their number. A packet from ahead draws a Nak; a
// copy of the header or of a packet already stored is dropped when it
// answers a message sent before that one arrived (its wait had been given
// up, or the keyboard sent it twice at once). Otherwise a copy of the last
// one stored means the keyboard missed its Ack and is acknowledged again;
// an older one draws a Nak.
class ReceiveExchange final : public BlockExchange
{
public:
    ReceiveExchange (BlockKind kind, int number, bool current, int failureLimit);

    MidiBytes start() override;
    ExchangeStep onTimeout() override;
    ExchangeStep onAnswer (MessageRecord answer, int sentBefore) override;

    MidiBytes cancelMessage() const override;

    int announcedSize() const noexcept { return expectedSize; }

private:
    // Where a message stands in the block: the header, or a packet's index.
    static constexpr int headerPosition = -1;
    static constexpr int nothingStored = -2;

    struct Position
    {
        int sentAwaiting = 0;       // messages sent while it was awaited: each draws one answer
        int answersAwaiting = 0;    // answers to them that came before it
        int copiesDue = 0;          // once stored: answers still due that will be copies of it
        int acknowledgedAt = 0;     // once stored: messages sent before its Ack
    };

    ExchangeStep answerInRequestPhase (const MessageRecord& answer);
    ExchangeStep headerArrived (const MessageRecord& header);
    ExchangeStep packetArrived (const MessageRecord& packet, int sentBefore);
    ExchangeStep copyArrived (int position, int sentBefore);
    ExchangeStep store (int position);
    ExchangeStep countFailure();
    ExchangeStep failedAgain (MidiBytes retry);
    ExchangeStep deliver();
    ExchangeStep giveUp();
    ExchangeStep send (MidiBytes message);

    Position& at (int position)                 { return positions[static_cast<size_t> (position - nothingStored)]; }
    Position& awaited()                         { return at (lastStored + 1); }
    bool wholeBlockIn() const noexcept          { return headerAccepted && packedIn == expectedPacked; }

    const BlockKind kind;
    const int failureLimit;
    const size_t blockSize;
    MidiBytes request;
    std::vector<C_Package> packageList;         // in packet order
    std::vector<Position> positions;            // the header, then each packet

    int sent = 0;                     // messages handed out so far
    int errorCount = 0;               // failures since the last accepted header or package
    bool headerAccepted = false;
    int expectedSize = 0;
    size_t expectedPacked = 0;        // packed bytes the announced size takes
    size_t packedIn = 0;              // packed bytes stored
    int lastStored = nothingStored;   // the header, or the last packet stored
};
