#include "SendExchange.h"

#include "LinkTexts.h"
#include "ReplyReader.h"
#include "SevenBitPacking.h"
#include "SysExMessages.h"

SendExchange::SendExchange (BlockKind kind, const uint8_t* block, int number, bool current, int limit)
    : retryLimit (limit)
{
    const bool multi = kind == BlockKind::multi;
    sentBlockCopy.assign (block, block + (multi ? SevenBit::multiBytes : SevenBit::globalBytes));

    const auto whole = multi ? packMulti (sentBlockCopy.data(), 0)
                             : packGlobal (sentBlockCopy.data(), SevenBit::globalTail);
    packageList = splitIntoPackages (whole);

    request = multi ? SysExMessages::multiRequest (number, current, false)
                    : SysExMessages::globalRequest (number, false);
    header = multi ? SysExMessages::multiHeader (sentBlockCopy.data())
                   : SysExMessages::globalHeader();
}

MidiBytes SendExchange::start()
{
    return firstCopy (request).message;
}

MidiBytes SendExchange::cancelMessage() const
{
    return SysExMessages::handshake (SysExCommand::Cancel, false);
}

SysExCommand SendExchange::stepKind() const noexcept
{
    switch (phase)
    {
        case Phase::request:   return SysExCommand::DumpRequest;
        case Phase::header:    return SysExCommand::DumpHeader;
        case Phase::packages:  break;
    }

    return SysExCommand::DumpPacket;
}

ExchangeStep SendExchange::onTimeout()
{
    // The answers still due to an acknowledged step's earlier copies are lost.
    if (acknowledged)
        return advance();

    // Until the request is acknowledged it is repeated without limit.
    if (phase == Phase::request)
        return nextCopy (request);

    return retransmit();
}

ExchangeStep SendExchange::onAnswer (MessageRecord answer, int sentBefore)
{
    buildMidi (answer);
    const bool usable = replyIsValid (answer, stepKind());

    // The keyboard gave up: whatever it answered, the send is over.
    if (usable && replyCommand (answer) == SysExCommand::Cancel)
        return fail (LinkText::cancelled);

    // It arrived before the running step went out, or more answers came than
    // copies went out: not this step's.
    if (sentBefore <= stepStart || owed == 0)
        return {};

    --owed;

    if (acknowledged)
        return owed == 0 ? advance() : ExchangeStep {};

    return stepAnswered (answer);
}

ExchangeStep SendExchange::stepAnswered (const MessageRecord& answer)
{
    if (! replyIsValid (answer, stepKind()))
        return failedAnswer();

    const auto command = replyCommand (answer);

    if (command == SysExCommand::Nak)
        return failedAnswer();

    if (command == SysExCommand::Ack)
    {
        retryCount = 0;
        acknowledged = true;
        return owed == 0 ? advance() : ExchangeStep {};
    }

    // A header answering the request: the request again, not counted.
    return nextCopy (stepMessage);
}

ExchangeStep SendExchange::failedAnswer()
{
    // Another copy of this step is still unanswered: its answer decides.
    if (owed > 0)
        return {};

    // A refused request or header ends the send: there is nothing to repeat.
    if (phase != Phase::packages)
        return fail (LinkText::busyCancelled);

    return retransmit();
}

ExchangeStep SendExchange::retransmit()
{
    if (retryCount >= retryLimit)
        return giveUp();

    ++retryCount;
    return nextCopy (stepMessage);
}

ExchangeStep SendExchange::advance()
{
    acknowledged = false;

    if (phase == Phase::request)
    {
        phase = Phase::header;
        return firstCopy (header);
    }

    phase = Phase::packages;
    ExchangeStep step;
    step.progress = static_cast<int> (packageIndex);

    if (packageIndex >= packageList.size())
    {
        step.message = SysExMessages::handshake (SysExCommand::EndOfFile, false);    // not answered
        step.finished = true;
        step.status = LinkText::ok;
        return step;
    }

    auto next = firstCopy (SysExMessages::packet (packageList[packageIndex], static_cast<int> (packageIndex)));
    ++packageIndex;
    next.progress = step.progress;
    return next;
}

ExchangeStep SendExchange::firstCopy (MidiBytes message)
{
    stepStart = sent;
    owed = 0;
    stepMessage = std::move (message);
    return nextCopy (stepMessage);
}

ExchangeStep SendExchange::nextCopy (MidiBytes message)
{
    ++sent;
    ++owed;
    ExchangeStep step;
    step.message = std::move (message);
    return step;
}

ExchangeStep SendExchange::giveUp()
{
    auto step = fail (LinkText::busyCancelled);
    step.message = cancelMessage();
    return step;
}

ExchangeStep SendExchange::fail (const char* status)
{
    ExchangeStep step;
    step.finished = true;
    step.status = status;
    return step;
}
