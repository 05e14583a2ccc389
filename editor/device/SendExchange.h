#pragma once

#include <vector>

#include "BlockExchange.h"
#include "C_Package.h"

// Sending a block: request, header, the packages one by one, end. A package
// that draws no, a negative or an unusable answer goes out again, at most
// retryLimit times in a row; the next failure gives up with Cancel.
class SendExchange final : public BlockExchange
{
public:
    // block: 8192 bytes of a multi or 4096 of the global block (its first 128 travel).
    SendExchange (BlockKind kind, const uint8_t* block, int number, bool current, int retryLimit);

    MidiBytes start() override;
    ExchangeStep onTimeout() override;
    ExchangeStep onAnswer (MessageRecord answer, SysExCommand lastSent) override;

    MidiBytes cancelMessage() const override;
    bool receiving() const override    { return false; }
    void clearPackages() override;

    int packageCount() const noexcept  { return static_cast<int> (packageList.size()); }

private:
    ExchangeStep send (MidiBytes message);
    ExchangeStep acknowledged();
    ExchangeStep retransmit();
    static ExchangeStep fail (const char* status);

    MidiBytes sentBlockCopy;
    MidiBytes request, header;
    std::vector<C_Package> packageList;
    MidiBytes lastMessage;

    const int retryLimit;
    size_t packageIndex = 0;      // next package to send; the one sent last is packageIndex - 1
    int retryCount = 0;           // failed answers since the last Ack
    bool headerSent = false;
};
