#pragma once

#include <vector>

#include "BlockExchange.h"
#include "C_Package.h"

// Sending a block: request, header, the packages one by one, end. The
// request is repeated while it draws no answer. The header and each package
// go out again when their answer is missing, negative or unusable (a
// negative or unusable answer to the header ends the send), at most
// retryLimit times in a row; the next failure gives up with Cancel.
//
// The keyboard's handshakes carry no packet number the link may rely on, so
// answers are matched to messages by their order: a step that went out
// again waits, once acknowledged, for the answers still due to its earlier
// copies (until its last copy's answer is due) before the next step goes
// out, and an answer that arrived before a step went out is never taken
// for that step's.
class SendExchange final : public BlockExchange
{
public:
    // block: 8192 bytes of a multi or 4096 of the global block (its first 128 travel).
    SendExchange (BlockKind kind, const uint8_t* block, int number, bool current, int retryLimit);

    MidiBytes start() override;
    ExchangeStep onTimeout() override;
    ExchangeStep onAnswer (MessageRecord answer, int sentBefore) override;

    MidiBytes cancelMessage() const override;

    int packageCount() const noexcept  { return static_cast<int> (packageList.size()); }

private:
    enum class Phase { request, header, packages };

    ExchangeStep stepAnswered (const MessageRecord& answer);
    ExchangeStep failedAnswer();
    ExchangeStep retransmit();
    ExchangeStep advance();
    ExchangeStep firstCopy (MidiBytes message);
    ExchangeStep nextCopy (MidiBytes message);
    ExchangeStep giveUp();
    static ExchangeStep fail (const char* status);
    SysExCommand stepKind() const noexcept;

    MidiBytes sentBlockCopy;
    MidiBytes request, header;
    std::vector<C_Package> packageList;
    MidiBytes stepMessage;        // the message of the running step, as it goes out again

    const int retryLimit;
    Phase phase = Phase::request;
    size_t packageIndex = 0;      // next package to send; the one sent last is packageIndex - 1
    int retryCount = 0;           // failed answers since the last Ack

    int sent = 0;                 // messages handed out so far
    int stepStart = 0;            // of them, the running step's first copy
    int owed = 0;                 // answers still due to the running step's copies
    bool acknowledged = false;    // the running step is acknowledged; its other answers are awaited
};
