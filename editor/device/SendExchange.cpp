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
    lastMessage = request;
    return request;
}

MidiBytes SendExchange::cancelMessage() const
{
    return SysExMessages::handshake (SysExCommand::Cancel, false);
}

void SendExchange::clearPackages()
{
    packageList.clear();
}

ExchangeStep SendExchange::onTimeout()
{
    // Until the request is acknowledged it is repeated without limit.
    if (! headerSent)
        return send (request);

    return retransmit();
}

ExchangeStep SendExchange::onAnswer (MessageRecord answer, SysExCommand lastSent)
{
    buildMidi (answer);

    if (! replyIsValid (answer, lastSent))
        return retransmit();

    const auto command = replyCommand (answer);

    if (command == SysExCommand::Cancel)
        return fail (LinkText::cancelled);

    if (command == SysExCommand::Nak)
        return retransmit();

    if (command == SysExCommand::Ack)
        return acknowledged();

    return send (lastMessage);    // a header answering the request: the request again, not counted
}

ExchangeStep SendExchange::acknowledged()
{
    retryCount = 0;

    if (! headerSent)
    {
        headerSent = true;
        return send (header);
    }

    ExchangeStep step;
    step.progress = static_cast<int> (packageIndex);

    if (packageIndex >= packageList.size())
    {
        step.message = SysExMessages::handshake (SysExCommand::EndOfFile, false);    // not answered
        step.finished = true;
        step.status = LinkText::ok;
        return step;
    }

    step.message = SysExMessages::packet (packageList[packageIndex], static_cast<int> (packageIndex));
    lastMessage = step.message;
    ++packageIndex;
    return step;
}

ExchangeStep SendExchange::retransmit()
{
    // While the request or the header awaits its answer there is no package to repeat.
    if (packageIndex == 0)
        return fail (LinkText::busyCancelled);

    if (retryCount < retryLimit)
    {
        ++retryCount;
        const auto last = packageIndex - 1;
        return send (SysExMessages::packet (packageList[last], static_cast<int> (last)));
    }

    auto step = fail (LinkText::busyCancelled);
    step.message = cancelMessage();
    return step;
}

ExchangeStep SendExchange::send (MidiBytes message)
{
    lastMessage = message;
    ExchangeStep step;
    step.message = std::move (message);
    return step;
}

ExchangeStep SendExchange::fail (const char* status)
{
    ExchangeStep step;
    step.finished = true;
    step.status = status;
    return step;
}
