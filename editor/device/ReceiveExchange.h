#pragma once

#include <vector>

#include "BlockExchange.h"
#include "C_Package.h"

// Receiving a block: request until the keyboard's header, then an Ack per
// packet and a Nak per failure, until EndOfFile (or, for a multi, a time-out
// once every package is in). failureLimit failures in a row give up with Cancel.
class ReceiveExchange final : public BlockExchange
{
public:
    ReceiveExchange (BlockKind kind, int number, bool current, int failureLimit);

    MidiBytes start() override;
    ExchangeStep onTimeout() override;
    ExchangeStep onAnswer (MessageRecord answer, SysExCommand lastSent) override;

    MidiBytes cancelMessage() const override;
    bool receiving() const override    { return true; }
    void clearPackages() override;

    int announcedSize() const noexcept { return expectedSize; }

private:
    ExchangeStep headerArrived (const MessageRecord& header);
    ExchangeStep packetArrived (const MessageRecord& packet);
    ExchangeStep countFailure();
    ExchangeStep failedAgain (MidiBytes retry);
    ExchangeStep deliver();
    ExchangeStep giveUp();
    static ExchangeStep send (MidiBytes message);

    const BlockKind kind;
    const int failureLimit;
    const size_t blockSize, packedSize;
    MidiBytes request;
    std::vector<C_Package> packageList;

    int errorCount = 0;               // failures since the last accepted header or package
    bool headerAccepted = false;
    int expectedSize = 0;
    size_t packagesExpected = 0;      // a multi's package count, once a header arrived
    bool allReceived = false;
    int lastAcceptedPacket = -1;
};
