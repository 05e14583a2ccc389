#include "ReceiveExchange.h"

#include <algorithm>

#include "LinkTexts.h"
#include "ReplyReader.h"
#include "SevenBitPacking.h"
#include "SysExMessages.h"

namespace
{
    // Packet numbers are data bytes: a block takes at most this many packets.
    constexpr size_t maxPackets = 128;
    constexpr uint8_t globalTag[] = { 'G', 'L', 'B', ' ' };
}

ReceiveExchange::ReceiveExchange (BlockKind blockKind, int number, bool current, int limit)
    : kind (blockKind),
      failureLimit (limit),
      blockSize (blockKind == BlockKind::multi ? SevenBit::multiBytes : SevenBit::globalBytes - SevenBit::globalTail),
      request (blockKind == BlockKind::multi ? SysExMessages::multiRequest (number, current, true)
                                             : SysExMessages::globalRequest (0, true)),
      positions (static_cast<size_t> (-nothingStored) + maxPackets + 1)
{
}

MidiBytes ReceiveExchange::start()
{
    return send (request).message;
}

MidiBytes ReceiveExchange::cancelMessage() const
{
    return SysExMessages::handshake (SysExCommand::Cancel, true);
}

ExchangeStep ReceiveExchange::onTimeout()
{
    // A keyboard that never sends EndOfFile still ends a multi once every package is in.
    if (kind == BlockKind::multi && wholeBlockIn())
        return deliver();

    return countFailure();
}

ExchangeStep ReceiveExchange::onAnswer (MessageRecord answer, int sentBefore)
{
    if (! answer.empty())
        buildMidi (answer);

    if (! headerAccepted)
        return answerInRequestPhase (answer);

    const bool systemExclusive = answer.midi.has_value() && answer.midi->isSysEx();
    const auto command = replyCommand (answer);

    if (systemExclusive && command == SysExCommand::DumpHeader)
        return copyArrived (headerPosition, sentBefore);

    if (! replyIsValid (answer, SysExCommand::Ack))
    {
        ++awaited().answersAwaiting;
        return countFailure();
    }

    if (command == SysExCommand::EndOfFile)
        return deliver();

    return packetArrived (answer, sentBefore);
}

ExchangeStep ReceiveExchange::answerInRequestPhase (const MessageRecord& answer)
{
    ++awaited().answersAwaiting;

    if (! replyIsValid (answer, SysExCommand::DumpRequest))
        return countFailure();

    if (replyCommand (answer) == SysExCommand::DumpHeader)
        return headerArrived (answer);

    return {};    // Ack, Nak or Cancel answering the request: ignored
}

ExchangeStep ReceiveExchange::headerArrived (const MessageRecord& header)
{
    expectedSize = replyHeaderSize (header);
    const auto packed = SevenBit::packedSize (static_cast<size_t> (std::max (expectedSize, 0)));

    // A size that cannot fill the block, or that takes more packets than can be numbered.
    if (static_cast<size_t> (std::max (expectedSize, 0)) < blockSize || packed > maxPackets * SevenBit::packageSize)
        return failedAgain (request);

    expectedPacked = packed;
    headerAccepted = true;
    return store (headerPosition);
}

ExchangeStep ReceiveExchange::packetArrived (const MessageRecord& packet, int sentBefore)
{
    if (! replyChecksumOk (packet))
    {
        ++awaited().answersAwaiting;
        return failedAgain (SysExMessages::handshake (SysExCommand::Nak, true));
    }

    const auto number = replyPacketNumber (packet);
    const auto length = static_cast<size_t> (replyPacketLength (packet));

    if (number <= lastStored)
        return copyArrived (number, sentBefore);

    ++awaited().answersAwaiting;

    // Only the next packet is stored, and only while the block has room for it.
    if (number != lastStored + 1 || packedIn + length > expectedPacked)
        return failedAgain (SysExMessages::handshake (SysExCommand::Nak, true));

    C_Package package;
    package.number = number;
    package.length = static_cast<int16_t> (length);
    package.bytes.assign (replyPacketData (packet), replyPacketData (packet) + length);
    packageList.push_back (std::move (package));
    packedIn += length;
    return store (number);
}

ExchangeStep ReceiveExchange::copyArrived (int position, int sentBefore)
{
    auto& copy = at (position);

    // It answers a message sent before the one it copies was stored.
    if (copy.copiesDue > 0)
    {
        --copy.copiesDue;
        return {};
    }

    // It came before its Ack went out: the keyboard sent it twice.
    if (sentBefore <= copy.acknowledgedAt)
        return {};

    ++awaited().answersAwaiting;

    // The keyboard missed the Ack of what it sent last.
    if (position == lastStored)
        return failedAgain (SysExMessages::handshake (SysExCommand::Ack, true));

    return failedAgain (SysExMessages::handshake (SysExCommand::Nak, true));
}

ExchangeStep ReceiveExchange::store (int position)
{
    auto& stored = at (position);
    stored.copiesDue = std::max (0, stored.sentAwaiting - stored.answersAwaiting);
    stored.acknowledgedAt = sent;
    lastStored = position;
    errorCount = 0;

    auto step = send (SysExMessages::handshake (SysExCommand::Ack, true));

    if (position != headerPosition)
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
    // A block that did not arrive whole, in order, is never delivered.
    if (! wholeBlockIn())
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
    ++sent;
    ++awaited().sentAwaiting;
    ExchangeStep step;
    step.message = std::move (message);
    return step;
}
