#include "ReceiveExchange.h"

#include "LinkTexts.h"
#include "ReplyReader.h"
#include "SevenBitPacking.h"
#include "SysExMessages.h"

namespace
{
    constexpr size_t packagesOfAMulti = (SevenBit::packedMulti + SevenBit::packageSize - 1) / SevenBit::packageSize;
    constexpr uint8_t globalTag[] = { 'G', 'L', 'B', ' ' };
}

ReceiveExchange::ReceiveExchange (BlockKind blockKind, int number, bool current, int limit)
    : kind (blockKind),
      failureLimit (limit),
      blockSize (blockKind == BlockKind::multi ? SevenBit::multiBytes : SevenBit::globalBytes - SevenBit::globalTail),
      packedSize (SevenBit::packedSize (blockSize)),
      request (blockKind == BlockKind::multi ? SysExMessages::multiRequest (number, current, true)
                                             : SysExMessages::globalRequest (0, true))
{
}

MidiBytes ReceiveExchange::start()
{
    return request;
}

MidiBytes ReceiveExchange::cancelMessage() const
{
    return SysExMessages::handshake (SysExCommand::Cancel, true);
}

void ReceiveExchange::clearPackages()
{
    packageList.clear();
}

ExchangeStep ReceiveExchange::onTimeout()
{
    // A keyboard that never sends EndOfFile still ends a multi once every package is in.
    if (kind == BlockKind::multi && allReceived)
        return deliver();

    return countFailure();
}

ExchangeStep ReceiveExchange::onAnswer (MessageRecord answer, SysExCommand lastSent)
{
    if (answer.empty())
        return countFailure();

    buildMidi (answer);

    if (! replyIsValid (answer, lastSent))
        return countFailure();

    const auto command = replyCommand (answer);

    if (command == SysExCommand::EndOfFile)
        return deliver();

    if (command == SysExCommand::DumpHeader)
        return headerArrived (answer);

    if (command == SysExCommand::DumpPacket)
        return packetArrived (answer);

    return {};    // Ack, Nak or Cancel answering the request: ignored
}

ExchangeStep ReceiveExchange::headerArrived (const MessageRecord& header)
{
    expectedSize = replyHeaderSize (header);
    packagesExpected = packagesOfAMulti;

    if (expectedSize == 0)
        return failedAgain (request);

    errorCount = 0;
    headerAccepted = true;
    return send (SysExMessages::handshake (SysExCommand::Ack, true));
}

ExchangeStep ReceiveExchange::packetArrived (const MessageRecord& packet)
{
    if (! replyChecksumOk (packet))
        return failedAgain (SysExMessages::handshake (SysExCommand::Nak, true));

    const auto ack = SysExMessages::handshake (SysExCommand::Ack, true);
    const auto number = replyPacketNumber (packet);

    // The keyboard repeated the packet it sent last: it missed our Ack.
    if (number == lastAcceptedPacket)
        return failedAgain (ack);

    C_Package package;
    package.number = number;
    package.length = static_cast<int16_t> (replyPacketLength (packet));
    package.bytes.assign (replyPacketData (packet), replyPacketData (packet) + package.length);
    packageList.push_back (std::move (package));
    lastAcceptedPacket = number;
    errorCount = 0;

    if (packageList.size() == packagesExpected)
        allReceived = true;

    auto step = send (ack);
    step.progress = static_cast<int> (packageList.size());
    return step;
}

ExchangeStep ReceiveExchange::countFailure()
{
    // Until a header is accepted the request is repeated without limit.
    if (! headerAccepted)
    {
        ++errorCount;
        return send (request);
    }

    return failedAgain (SysExMessages::handshake (SysExCommand::Nak, true));
}

ExchangeStep ReceiveExchange::failedAgain (MidiBytes retry)
{
    if (++errorCount < failureLimit)
        return send (std::move (retry));

    return giveUp();
}

ExchangeStep ReceiveExchange::deliver()
{
    // A block that did not arrive whole is never delivered.
    if (packedBytesIn (packageList) < packedSize)
        return giveUp();

    auto data = assembleReceived (packageList, blockSize);

    if (kind == BlockKind::global && ! std::equal (std::begin (globalTag), std::end (globalTag), data.begin()))
        return giveUp();

    ExchangeStep step;
    step.finished = true;
    step.status = LinkText::ok;
    step.data = std::move (data);
    return step;
}

ExchangeStep ReceiveExchange::giveUp()
{
    auto step = send (cancelMessage());
    step.finished = true;
    step.status = LinkText::busyCancelled;
    return step;
}

ExchangeStep ReceiveExchange::send (MidiBytes message)
{
    ExchangeStep step;
    step.message = std::move (message);
    return step;
}
