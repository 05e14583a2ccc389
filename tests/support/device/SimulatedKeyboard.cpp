/*
 * Simulates a keyboard that exchanges SysEx block transfers with the editor. hear classifies each
 * message the line delivers and logs it. It answers from the keyboard's transfer state, lets a
 * matching Fault alter or reorder the answers, and schedules them for delivery. A request either
 * starts an inbound transfer or an outbound one. Inbound, the editor sends a header, packets and
 * an end of file, and the unpacked data is stored. Outbound, the keyboard sends a header and then
 * one packet per acknowledgement, ending with an end of file. All state is guarded by lock; hear
 * delivers after releasing it, and the test accessors return copies taken under it.
 */
#include "SimulatedKeyboard.h"

#include <algorithm>
#include <iterator>
#include <numeric>

#include "Hex.h"

namespace
{
    constexpr uint8_t sysExStart = 0xF0;
    constexpr uint8_t sysExEnd = 0xF7;
    // Unpacked block sizes. The packed length is n + ceil(n / 7), so 8192 bytes pack to 9363 and
    // 128 bytes to 147.
    constexpr size_t multiSize = 8192;
    constexpr size_t globalSize = 128;
    // Packed bytes per outbound packet: 9363 bytes make 98 packets (the last of 51 bytes), and 147
    // bytes make two packets of 96 and 51.
    constexpr size_t chunk = 96;

    // The code byte sits at index 3; classify names 0x7F ack, 0x7E nak, 0x7D can, 0x7C wait and
    // 0x7B eof.
    MidiBytes handshakeFromKeyboard (uint8_t code)    { return { sysExStart, 0x7E, 0x00, code, 0x00, sysExEnd }; }

    // Sums bytes [from, to) and keeps the low 7 bits; 0x7E + 0x00 + 0x07 = 0x85 gives 0x05.
    uint8_t sumOf (const MidiBytes& m, size_t from, size_t to)
    {
        return static_cast<uint8_t> (std::accumulate (m.begin() + static_cast<long> (from), m.begin() + static_cast<long> (to), 0) & 0x7F);
    }

    // Seven bytes become eight: first a byte of their top bits, the first byte's in bit 6.
    MidiBytes packBlock (const MidiBytes& block)
    {
        // A partial last group still gets its own leading byte; {0x81, 0x02} packs to {0x40, 0x01,
        // 0x02}.
        MidiBytes out;

        for (size_t i = 0; i < block.size(); ++i)
        {
            if (i % 7 == 0)
                out.push_back (0);

            // Group g's leading byte sits at index 8g, and byte i of the group sets bit 6 - i % 7.
            if (block[i] & 0x80)
                out[i / 7 * 8] = static_cast<uint8_t> (out[i / 7 * 8] | (1 << (6 - i % 7)));

            out.push_back (block[i] & 0x7F);
        }

        return out;
    }

    // Inverse of packBlock: positions that are multiples of 8 are leading bytes and are skipped.
    // Byte i takes bit 7 - i % 8, so the first data byte takes bit 6. Output stops at n bytes.
    MidiBytes unpackBlock (const MidiBytes& packed, size_t n)
    {
        MidiBytes out;

        for (size_t i = 0; i < packed.size() && out.size() < n; ++i)
        {
            if (i % 8 == 0)
                continue;

            const auto bits = packed[i / 8 * 8];
            const auto top = (bits >> (7 - i % 8)) & 1;
            out.push_back (static_cast<uint8_t> ((top << 7) | packed[i]));
        }

        return out;
    }

    // Reads three ASCII digits starting at at ("042" gives 42), or -1 if any is not a digit; the
    // caller must check that the message is long enough.
    int readNumber (const MidiBytes& m, size_t at)
    {
        int number = 0;

        for (size_t i = at; i < at + 3; ++i)
        {
            if (m[i] < '0' || m[i] > '9')
                return -1;

            number = number * 10 + (m[i] - '0');
        }

        return number;
    }

    // Bytes 6 to 9 as a four-character type, or empty if the message is shorter than 10 bytes.
    std::string typeOf (const MidiBytes& m)    { return m.size() >= 10 ? std::string (m.begin() + 6, m.begin() + 10) : std::string(); }

    bool isPacket (const MidiBytes& m)         { return m.size() > 10 && m[1] == 0x7E && m[3] == 0x07 && m[4] == 0x02; }
    // The length checks guarantee the indexes that mutate then writes: the checksum for packets,
    // and bytes 10 to 13 for headers.
    bool isHeader (const MidiBytes& m)         { return m.size() > 14 && m[1] == 0x7E && m[3] == 0x07 && m[4] == 0x01; }

    // Deterministic content, so a stored block can be compared with what was sent. Byte k is
    // seed*31 + 7k + k/251, truncated, then overlaid with the tag at 0 and the name in the zeroed
    // bytes 16 to 31. The block needs at least 32 bytes and a name of at most 16.
    MidiBytes patternBlock (size_t size, int seed, const std::string& tag, const std::string& name)
    {
        MidiBytes block (size);

        for (size_t k = 0; k < size; ++k)
            block[k] = static_cast<uint8_t> (seed * 31 + static_cast<int> (k) * 7 + static_cast<int> (k / 251));

        std::copy (tag.begin(), tag.end(), block.begin());
        std::fill (block.begin() + 16, block.begin() + 32, 0);
        std::copy (name.begin(), name.end(), block.begin() + 16);
        return block;
    }
}

namespace
{
    // The fake ports as a line: the peer of one output, deliveries into one input.
    class FakePortLine final : public KeyboardLine
    {
    public:
        FakePortLine (FakeMidiPorts& fakePorts, juce::String fromEditor, juce::String toEditor)
            : ports (fakePorts), outputId (std::move (fromEditor)), inputId (std::move (toEditor)) {}

        // The listener becomes the peer of the editor's output port, so what the editor sends
        // there reaches hear.
        void listen (Listener listener) override                            { ports.attachPeer (outputId, std::move (listener)); }
        void stopListening() override                                       { ports.detachPeer (outputId); }
        void deliver (MidiBytes bytes, Clock::time_point due) override   { ports.deliverAt (inputId, std::move (bytes), due); }

    private:
        FakeMidiPorts& ports;
        const juce::String outputId, inputId;
    };
}

SimulatedKeyboard::SimulatedKeyboard (FakeMidiPorts& fakePorts, juce::String fromEditor, juce::String toEditor)
    : SimulatedKeyboard (std::make_unique<FakePortLine> (fakePorts, std::move (fromEditor), std::move (toEditor)), nullptr)
{
}

SimulatedKeyboard::SimulatedKeyboard (KeyboardLine& realLine)
    : SimulatedKeyboard (nullptr, &realLine)
{
}

// Both public constructors end here: line binds to the given line if there is one, otherwise to
// the owned fake-port line.
SimulatedKeyboard::SimulatedKeyboard (std::unique_ptr<KeyboardLine> owned, KeyboardLine* given)
    : ownLine (std::move (owned)), line (given != nullptr ? *given : *ownLine)
{
    globalBlock = patternBlock (globalSize, 1000, "GLB ", "");

    // 128 empty slots, filled by multiSlot on first use.
    multis.resize (128);

    // Listening starts last, so hear only ever sees fully built state.
    line.listen ([this] (const MidiBytes& bytes) { hear (bytes); });
}

SimulatedKeyboard::~SimulatedKeyboard()
{
    line.stopListening();
}

void SimulatedKeyboard::addFault (Fault fault)
{
    const std::lock_guard<std::mutex> guard (lock);
    faults.push_back (std::move (fault));
}

void SimulatedKeyboard::setAnswerTiming (AnswerTiming newTiming)
{
    const std::lock_guard<std::mutex> guard (lock);
    timing = newTiming;
    // Reseeding makes the interval sequence repeatable, and ticks restart from now.
    intervals.seed (timing.seed);
    nextEvent = Clock::now();
}

void SimulatedKeyboard::releaseHeld()
{
    // Swapped out under the lock, then delivered without it, all due now, in the order they were
    // held.
    std::vector<MidiBytes> released;

    {
        const std::lock_guard<std::mutex> guard (lock);
        released.swap (heldAnswers);
    }

    const auto now = Clock::now();

    for (auto& a : released)
        line.deliver (std::move (a), now);
}

MidiBytes SimulatedKeyboard::global() const                 { const std::lock_guard<std::mutex> g (lock); return globalBlock; }
void SimulatedKeyboard::setGlobal (const MidiBytes& bytes)  { const std::lock_guard<std::mutex> g (lock); globalBlock = bytes; }
MidiBytes SimulatedKeyboard::multi (int index) const        { const std::lock_guard<std::mutex> g (lock); return multiSlot (index); }
void SimulatedKeyboard::setMulti (int i, const MidiBytes& b){ const std::lock_guard<std::mutex> g (lock); multiSlot (i) = b; }

// A multi is made when first asked for: a rig of many keyboards stays small.
MidiBytes& SimulatedKeyboard::multiSlot (int index) const
{
    // at throws for an index outside 0 to 127.
    auto& slot = multis.at (static_cast<size_t> (index));

    if (slot.empty())
        slot = patternBlock (multiSize, index, "MULT", "Multi" + std::to_string (100 + index));

    return slot;
}
void SimulatedKeyboard::setCurrentMulti (int index)         { const std::lock_guard<std::mutex> g (lock); currentMulti = index; }
int SimulatedKeyboard::blocksStored() const                 { const std::lock_guard<std::mutex> g (lock); return stored; }
bool SimulatedKeyboard::inTransfer() const                  { const std::lock_guard<std::mutex> g (lock); return inbound.active || outbound.active; }
std::vector<std::string> SimulatedKeyboard::log() const     { const std::lock_guard<std::mutex> g (lock); return tokens; }
std::vector<SimulatedKeyboard::PlayEvent> SimulatedKeyboard::playEvents() const { const std::lock_guard<std::mutex> g (lock); return events; }
std::vector<std::string> SimulatedKeyboard::surprises() const  { const std::lock_guard<std::mutex> g (lock); return surprising; }

std::vector<std::string> SimulatedKeyboard::logWithout (const std::string& token) const
{
    auto all = log();
    all.erase (std::remove (all.begin(), all.end(), token), all.end());
    return all;
}

// times holds one entry per message heard, in arrival order.
std::vector<SimulatedKeyboard::Clock::time_point> SimulatedKeyboard::timesOf (Heard heard) const
{
    const std::lock_guard<std::mutex> guard (lock);
    std::vector<Clock::time_point> out;

    for (const auto& [what, when] : times)
        if (what == heard)
            out.push_back (when);

    return out;
}

int SimulatedKeyboard::countOf (Heard heard) const
{
    return static_cast<int> (timesOf (heard).size());
}

// hear notifies heardSomething after each message, so the count is rechecked then, until timeout.
bool SimulatedKeyboard::waitFor (Heard heard, int count, ms timeout) const
{
    std::unique_lock<std::mutex> guard (lock);
    return heardSomething.wait_for (guard, timeout, [&]
    {
        return std::count_if (times.begin(), times.end(), [&] (const auto& t) { return t.first == heard; }) >= count;
    });
}

bool SimulatedKeyboard::waitForMessages (size_t count, ms timeout) const
{
    std::unique_lock<std::mutex> guard (lock);
    return heardSomething.wait_for (guard, timeout, [&] { return tokens.size() >= count; });
}

void SimulatedKeyboard::sendPlayEvent (int kind, int param, int value)
{
    sendRaw ({ sysExStart, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06,
               static_cast<uint8_t> (kind), static_cast<uint8_t> (param), static_cast<uint8_t> (value), sysExEnd });
}

void SimulatedKeyboard::sendRaw (MidiBytes bytes)
{
    line.deliver (std::move (bytes), Clock::now());
}

void SimulatedKeyboard::surprise (const std::string& what, const MidiBytes& bytes)
{
    // Called with lock held, from the answering path.
    surprising.push_back (what + ": " + hex (bytes));
}

// occurrence counts messages of one kind from 0; a fault with first 2 and count 1 matches only the
// third such message. The first matching fault in insertion order wins.
const SimulatedKeyboard::Fault* SimulatedKeyboard::faultFor (Heard heard, int occurrence) const
{
    for (const auto& fault : faults)
        if (fault.on == heard && occurrence >= fault.first && occurrence < fault.first + fault.count)
            return &fault;

    return nullptr;
}

//==============================================================================
SimulatedKeyboard::Clock::duration SimulatedKeyboard::timeSpentAnswering() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return answering;
}

SimulatedKeyboard::Clock::duration SimulatedKeyboard::delaysImposed() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return imposed;
}

void SimulatedKeyboard::hear (const MidiBytes& bytes)
{
    const auto start = Clock::now();
    std::vector<Timed> out;

    {
        const std::lock_guard<std::mutex> guard (lock);
        std::string token;
        const auto heard = classify (bytes, token);
        tokens.push_back (token);
        times.emplace_back (heard, start);

        // The count is read before it is incremented, so a kind's first message is occurrence 0.
        const auto* fault = faultFor (heard, occurrences[heard]++);
        auto answers = answer (heard, bytes, fault);

        // Only answers of a message that has a fault are altered; postponed or released ones are
        // not.
        if (fault != nullptr)
            for (auto& a : answers)
                a = mutate (std::move (a), fault);

        out = schedule (std::move (answers), fault, start);
    }

    // Waiters are woken before delivery, so a test sees the message logged even while its answers
    // are still going out.
    heardSomething.notify_all();

    for (auto& a : out)
        line.deliver (std::move (a.bytes), a.due);

    const std::lock_guard<std::mutex> guard (lock);
    // The time spent answering includes the deliveries.
    answering += Clock::now() - start;
}

// Which of a message's answers leave, and when: the postponed answers whose
// time has come first, then this message's, after what its fault and earlier
// faults make of them.
std::vector<SimulatedKeyboard::Timed> SimulatedKeyboard::schedule (std::vector<MidiBytes> answers, const Fault* fault,
                                                                   Clock::time_point heardAt)
{
    auto leaving = releasePostponed();
    auto own = arrange (std::move (answers), fault);
    postpone (own, fault);
    std::move (own.begin(), own.end(), std::back_inserter (leaving));

    if (leaving.empty())
        return {};

    // A late fault uses keepOrder false, so its answers may overtake earlier ones; a slow fault
    // keeps order. Both add the fault's delay.
    const bool late = fault != nullptr && fault->kind == Fault::Kind::late;
    const bool delayed = fault != nullptr && (late || fault->kind == Fault::Kind::slow);
    const auto due = dueAfter (heardAt, ! late, delayed ? fault->delay : ms {});
    // Every leaving answer shares this one due time.
    imposed += due - heardAt;

    std::vector<Timed> out;

    for (auto& a : leaving)
        out.push_back ({ std::move (a), due });

    return out;
}

// The answers postponed by messages whose last message is this one, in the order they were made.
std::vector<MidiBytes> SimulatedKeyboard::releasePostponed()
{
    std::vector<MidiBytes> released;

    // Each entry counts down once per message heard; one made with afterMessages 2 leaves on the
    // second message after its own, ahead of that message's answers.
    for (auto& p : postponed)
        if (--p.messagesLeft == 0)
            std::move (p.answers.begin(), p.answers.end(), std::back_inserter (released));

    postponed.erase (std::remove_if (postponed.begin(), postponed.end(), [] (const Postponed& p) { return p.messagesLeft <= 0; }),
                     postponed.end());
    return released;
}

// A postponing fault keeps this message's answers back; an answer postponed
// in order keeps them behind it.
void SimulatedKeyboard::postpone (std::vector<MidiBytes>& answers, const Fault* fault)
{
    if (answers.empty())
        return;

    // overtakenMeanwhile decides whether later answers may leave before this entry.
    if (fault != nullptr && fault->afterMessages > 0)
    {
        postponed.push_back ({ std::move (answers), fault->afterMessages, ! fault->overtakenMeanwhile });
        answers.clear();
        return;
    }

    // The newest order-keeping entry takes later answers behind its own, so none of them reaches
    // the editor first.
    const auto keeping = std::find_if (postponed.rbegin(), postponed.rend(), [] (const Postponed& p) { return p.keepsOrder; });

    if (keeping != postponed.rend())
    {
        std::move (answers.begin(), answers.end(), std::back_inserter (keeping->answers));
        answers.clear();
    }
}

// What a message's fault and the earlier ones make of its answers: lost,
// doubled, held, swapped with the next or bunched.
std::vector<MidiBytes> SimulatedKeyboard::arrange (std::vector<MidiBytes> answers, const Fault* fault)
{
    using K = Fault::Kind;
    const auto is = [fault] (K kind) { return fault != nullptr && fault->kind == kind; };
    // Read before this message can open a bunch, so the opening message does not count towards
    // along.
    const bool bunchOpen = bunchLeft > 0;
    const auto keep = [] (std::vector<MidiBytes>& into, std::vector<MidiBytes>& from)
    {
        std::move (from.begin(), from.end(), std::back_inserter (into));
        from.clear();
    };

    if (is (K::noAnswer))
        answers.clear();

    if (is (K::answerTwice))
    {
        std::vector<MidiBytes> twice;

        for (const auto& a : answers)
            twice.insert (twice.end(), { a, a });

        answers.swap (twice);
    }

    // Held answers stay until releaseHeld.
    if (is (K::held))
        keep (heldAnswers, answers);

    std::vector<MidiBytes> afterThese;

    // The stashed answers go out after the next message that has answers of its own, behind them;
    // a message without answers leaves them waiting.
    if (is (K::answerAfterNext))
        keep (afterThese, answers);
    else if (! answers.empty() && ! waitingForNext.empty())
        keep (answers, waitingForNext);

    keep (waitingForNext, afterThese);

    // With along 2, the opening message's answers and the next message's are kept. The answers of
    // the message after that join them, and all leave together.
    if (is (K::bunched) && ! bunchOpen && fault->along > 0)
    {
        keep (bunch, answers);
        bunchLeft = fault->along;
        return {};
    }

    if (bunchOpen)
    {
        keep (bunch, answers);

        if (--bunchLeft > 0)
            return {};

        keep (answers, bunch);
    }

    return answers;
}

SimulatedKeyboard::Clock::time_point SimulatedKeyboard::dueAfter (Clock::time_point heardAt, bool keepOrder, ms extra)
{
    // A positive intervalMax means answers leave only at simulated event ticks.
    const bool atEvents = timing.intervalMax > us {};
    auto ready = atEvents ? eventAtOrAfter (heardAt) : heardAt;

    // Ordered answers are never due before the previous ordered one. With no ticks, delay 5 ms and
    // lastDue heardAt + 8 ms, the due time is heardAt + 13 ms.
    if (keepOrder)
        ready = std::max (ready, lastDue);

    ready += timing.delay + extra;
    // The 1 µs step picks the first tick strictly after ready.
    const auto due = atEvents ? eventAtOrAfter (ready + us (1)) : ready;

    if (keepOrder)
        lastDue = due;

    return due;
}

SimulatedKeyboard::Clock::time_point SimulatedKeyboard::eventAtOrAfter (Clock::time_point t)
{
    // Advances nextEvent by random intervals in [intervalMin, intervalMax] until it reaches t; the
    // ticks are shared by every answer.
    std::uniform_int_distribution<int64_t> interval (timing.intervalMin.count(), timing.intervalMax.count());

    while (nextEvent < t)
        nextEvent += us (interval (intervals));

    return nextEvent;
}

SimulatedKeyboard::Heard SimulatedKeyboard::classify (const MidiBytes& m, std::string& token)
{
    token = "?";

    // Play events are recognised by byte 1 alone, before the framing checks that every other
    // message must pass.
    if (m.size() >= 2 && m[0] == sysExStart && m[1] == 0x07)
    {
        token = "event";
        return Heard::playEvent;
    }

    if (m.size() < 6 || m[0] != sysExStart || m[1] != 0x7E || m.back() != sysExEnd)
        return Heard::other;

    switch (m[3])
    {
        case 0x7F: token = "ack";  return Heard::ack;
        case 0x7E: token = "nak";  return Heard::nak;
        case 0x7D: token = "can";  return Heard::cancel;
        case 0x7C: token = "wait"; return Heard::wait;
        case 0x7B: token = "eof";  return Heard::endOfFile;
        default: break;
    }

    if (m[3] != 0x07)
        return Heard::other;

    if (m[4] == 0x01)
    {
        token = "hdr";
        return Heard::header;
    }

    if (m[4] == 0x02 && m.size() > 7)
    {
        // The token carries byte 6, the packet number, so packet 3 logs as "p3".
        token = "p" + std::to_string (m[6]);
        return Heard::packet;
    }

    if (m[4] != 0x03)
        return Heard::other;

    const auto type = typeOf (m);

    if (type == "HAND")  { token = "hand"; return Heard::hand; }
    if (type == "EDIT")  { token = "edit"; return Heard::edit; }
    if (type == "PLAY")  { token = "play"; return Heard::play; }
    if (type == "MUL " || type == "GLB ") { token = "req"; return Heard::request; }

    return Heard::other;
}

std::vector<MidiBytes> SimulatedKeyboard::answer (Heard heard, const MidiBytes& m, const Fault* fault)
{
    using K = Fault::Kind;
    const auto size = m.size();

    // A 6-byte message has the handshake's form, and a handshake's byte 4 is expected to be zero.
    if (heard != Heard::playEvent && heard != Heard::other && size == 6 && m[4] != 0)
        surprise ("a handshake with a packet number", m);

    // Answered with a handshake instead: a message of the editor's send is not
    // taken; an acknowledgement of the keyboard's own send is, and what was due
    // goes out on the editor's next Nak.
    if (fault != nullptr && (fault->kind == K::nak || fault->kind == K::wait || fault->kind == K::cancel))
    {
        // The result is discarded: only sentCount and lastSent advance, so a later nak resends the
        // next packet.
        if (heard == Heard::ack && outbound.active)
            nextOutbound (nullptr);

        if (fault->kind == K::cancel)
            inbound.active = outbound.active = false;

        return { handshakeFromKeyboard (fault->kind == K::nak ? 0x7E : fault->kind == K::wait ? 0x7C : 0x7D) };
    }

    switch (heard)
    {
        case Heard::request:
            return answerRequest (m, fault);

        case Heard::header:
        {
            // The editor's header is 28 bytes: the announced size in bytes 7 to 10, a name in
            // bytes 11 to 26, and the end byte.
            if (size != 28 || m[2] != 0x10 || m[5] != 0 || m[6] != 0x20)
            {
                surprise ("a malformed header", m);
                return {};
            }

            // Four 7-bit groups, lowest first; 8192 arrives as 0, 64, 0, 0.
            const int announced = m[7] | (m[8] << 7) | (m[9] << 14) | (m[10] << 21);

            if (! inbound.active)
                surprise ("a header without a request", m);
            else if (announced != (inbound.multi ? 8192 : 128))
                surprise ("a header announcing the wrong size", m);
            else if (std::any_of (m.begin() + 11, m.begin() + 27, [] (uint8_t b) { return b >= 0x80; }))
                surprise ("a header name byte above 7 bits", m);

            // The header is acknowledged and marked as seen even after a surprise.
            inbound.headerSeen = true;
            return { handshakeFromKeyboard (0x7F) };
        }

        case Heard::packet:
            return answerPacket (m);

        case Heard::endOfFile:
            return answerEndOfFile();

        case Heard::ack:
            if (m[2] != 0x00)
                surprise ("an acknowledgement addressed as a send", m);

            return outbound.active ? nextOutbound (fault) : std::vector<MidiBytes> {};

        case Heard::nak:
            if (m[2] != 0x00)
                surprise ("a negative acknowledgement addressed as a send", m);

            // A nak resends the last outbound message, header or packet, unless the transfer hung
            // without an end of file.
            return outbound.active && ! outbound.hung ? std::vector<MidiBytes> { outbound.lastSent } : std::vector<MidiBytes> {};

        case Heard::cancel:
            inbound.active = outbound.active = false;
            return {};

        case Heard::edit:
        {
            if (size != 14 || m[2] != 0x10 || m[5] != 0 || m[10] != 0 || m[11] != 0 || (m[12] != 5 && m[12] != 6))
                surprise ("a malformed EDIT", m);

            // 1000 + index keeps leading zeros: multi 7 gives "007".
            const auto digits = std::to_string (1000 + currentMulti).substr (1);
            return { { sysExStart, 0x7E, 0x00, 0x07, 0x03, 0x10, 'E', 'D', 'I', 'T',
                       static_cast<uint8_t> (digits[0]), static_cast<uint8_t> (digits[1]), static_cast<uint8_t> (digits[2]), sysExEnd } };
        }

        case Heard::play:
            if (size != 14 || m[2] != 0x10 || m[5] != 0 || m[10] != 0 || m[11] != 0 || (m[12] != 5 && m[12] != 6))
                surprise ("a malformed PLAY", m);
            return {};

        case Heard::hand:
            if (size != 14 || m[2] != 0x00 || m[5] != 0x10 || m[10] != 0 || m[11] != 0 || m[12] != 5)
                surprise ("a malformed keep-alive", m);
            return {};

        case Heard::playEvent:
            // Each of these bytes must stay below 0x80; bytes 7 to 9 and byte 6 are recorded as
            // one PlayEvent.
            if (size != 11 || m[2] != 0x07 || m[3] != 0x43 || m[4] != 0x00 || m[5] != 0x10 || m[10] != sysExEnd
                || std::any_of (m.begin() + 1, m.end() - 1, [] (uint8_t b) { return b >= 0x80; }))
                surprise ("a malformed Play Mode message", m);
            else
                events.push_back ({ m[7], m[8], m[9], m[6] });
            return {};

        case Heard::wait:
        case Heard::other:
            break;
    }

    // wait and other fall through to here, as do the breaks above.
    surprise ("a message the keyboard does not know", m);
    return {};
}

std::vector<MidiBytes> SimulatedKeyboard::answerRequest (const MidiBytes& m, const Fault* fault)
{
    const bool multi = typeOf (m) == "MUL ";
    // Bytes 2 and 5 give the direction; any other combination is malformed.
    const bool toKeyboard = m[2] == 0x10 && m[5] == 0x00;
    const bool fromKeyboard = m[2] == 0x00 && m[5] == 0x10;
    // A multi request is 15 bytes, with its number at 11; a global request is 14, with its number
    // at 10, and that number must be 0.
    const int number = m.size() == (multi ? 15u : 14u) ? readNumber (m, multi ? 11 : 10) : -1;

    if ((! toKeyboard && ! fromKeyboard) || number < 0 || number > 127 || (multi && m[10] > 1) || (! multi && number != 0))
    {
        surprise ("a malformed request", m);
        return {};
    }

    if (toKeyboard)
    {
        // Resetting inbound abandons any unfinished inbound transfer.
        inbound = {};
        inbound.active = true;
        inbound.multi = multi;
        inbound.number = number;
        return { handshakeFromKeyboard (0x7F) };
    }

    const auto& block = multi ? multiSlot (number) : globalBlock;
    const auto packed = packBlock (block);

    outbound = {};
    outbound.active = true;
    outbound.neverEndOfFile = fault != nullptr && fault->kind == Fault::Kind::endOfFileNever;

    for (size_t offset = 0, k = 0; offset < packed.size(); offset += chunk, ++k)
    {
        const auto length = std::min (chunk, packed.size() - offset);
        // Byte 6 is the packet index and byte 7 the data length minus one. The checksum covers
        // bytes 1 through the data.
        MidiBytes packet { sysExStart, 0x7E, 0x00, 0x07, 0x02, 0x10, static_cast<uint8_t> (k), static_cast<uint8_t> (length - 1) };
        packet.insert (packet.end(), packed.begin() + static_cast<long> (offset), packed.begin() + static_cast<long> (offset + length));
        packet.push_back (sumOf (packet, 1, packet.size()));
        packet.push_back (sysExEnd);
        outbound.packets.push_back (std::move (packet));
        outbound.order.push_back (k);
    }

    const std::string type = multi ? "MUL " : "GLB ";
    const int size = multi ? 8192 : 128;
    MidiBytes header { sysExStart, 0x7E, 0x00, 0x07, 0x01, 0x10 };
    header.insert (header.end(), type.begin(), type.end());

    // The size goes out as four 7-bit groups, lowest first, the same layout answer reads from the
    // editor's header.
    for (int shift = 0; shift < 28; shift += 7)
        header.push_back (static_cast<uint8_t> ((size >> shift) & 0x7F));

    // A multi's header carries its name from bytes 16 to 31, masked to 7 bits; the global block's
    // name is all zeros.
    for (size_t i = 0; i < 16; ++i)
        header.push_back (multi ? static_cast<uint8_t> (block[16 + i] & 0x7F) : uint8_t { 0 });

    header.push_back (sysExEnd);
    // Kept as lastSent so a nak before the first ack resends the header.
    outbound.lastSent = header;
    return { header };
}

std::vector<MidiBytes> SimulatedKeyboard::nextOutbound (const Fault* fault)
{
    using K = Fault::Kind;

    // The previous packet goes out again and nothing advances; this needs at least one packet
    // already sent.
    if (fault != nullptr && fault->kind == K::packetTwice && outbound.sentCount > 0)
        return { outbound.lastSent };

    const auto next = static_cast<size_t> (outbound.sentCount);
    const bool allSent = next >= outbound.packets.size();

    // The next packet and the one after trade places for the rest of the transfer.
    if (fault != nullptr && fault->kind == K::packetsSwapped && next + 1 < outbound.order.size())
        std::swap (outbound.order[next], outbound.order[next + 1]);

    // After the last packet's ack nothing more is sent, and hung stops nak resends.
    if (allSent && outbound.neverEndOfFile)
    {
        outbound.hung = true;
        return {};
    }

    // An early end of file closes the transfer even with packets still unsent.
    if (allSent || (fault != nullptr && fault->kind == K::endOfFileEarly))
    {
        outbound.active = false;
        return { handshakeFromKeyboard (0x7B) };
    }

    ++outbound.sentCount;
    outbound.lastSent = outbound.packets[outbound.order[next]];
    return { outbound.lastSent };
}

std::vector<MidiBytes> SimulatedKeyboard::answerPacket (const MidiBytes& m)
{
    // Byte 7 holds the length minus one; the message adds 8 header bytes, a checksum and the end
    // byte.
    const auto length = static_cast<size_t> (m[7]) + 1;

    if (m[2] != 0x10 || m[5] != 0x00 || m.size() != length + 10)
    {
        surprise ("a malformed packet", m);
        return { handshakeFromKeyboard (0x7E) };
    }

    if (m[m.size() - 2] != sumOf (m, 1, m.size() - 2))
    {
        surprise ("a packet with a wrong checksum", m);
        return { handshakeFromKeyboard (0x7E) };
    }

    // Bytes with the top bit set are only recorded; the packet is still taken.
    if (std::any_of (m.begin() + 1, m.end() - 1, [] (uint8_t b) { return b >= 0x80; }))
        surprise ("a packet byte above 7 bits", m);

    // No acknowledgement is given without an active transfer and a header.
    if (! inbound.active || ! inbound.headerSeen)
    {
        surprise ("a packet without a header", m);
        return {};
    }

    const int number = m[6];

    // Only a jump ahead is recorded; a repeated or resent earlier number is taken.
    if (number > inbound.nextPacket)
        surprise ("a packet out of order", m);

    // A later copy of the same number replaces the earlier one.
    inbound.packets[number] = MidiBytes (m.begin() + 8, m.begin() + 8 + static_cast<long> (length));
    inbound.nextPacket = std::max (inbound.nextPacket, number + 1);
    return { handshakeFromKeyboard (0x7F) };
}

std::vector<MidiBytes> SimulatedKeyboard::answerEndOfFile()
{
    // Built only to label surprises, since the heard message is not passed in.
    const MidiBytes eof { sysExStart, 0x7E, 0x10, 0x7B, 0x00, sysExEnd };

    if (! inbound.active)
    {
        surprise ("an end of file without a transfer", eof);
        return {};
    }

    MidiBytes packed;

    // Numbers must run 0 to n - 1 for n packets, so a gap shows up as a missing key.
    for (int k = 0; k < static_cast<int> (inbound.packets.size()); ++k)
    {
        const auto found = inbound.packets.find (k);

        if (found == inbound.packets.end())
        {
            surprise ("a transfer with a missing packet", eof);
            return {};
        }

        packed.insert (packed.end(), found->second.begin(), found->second.end());
    }

    const auto size = inbound.multi ? multiSize : globalSize;

    // (size + 6) / 7 rounds up, giving 9363 packed bytes for a multi and 147 for the global block.
    if (packed.size() != size + (size + 6) / 7)
    {
        surprise ("a transfer of " + std::to_string (packed.size()) + " packed bytes", eof);
        return {};
    }

    (inbound.multi ? multiSlot (inbound.number) : globalBlock) = unpackBlock (packed, size);
    // Counts completed inbound transfers. No answer is sent.
    ++stored;
    inbound.active = false;
    return {};
}

MidiBytes SimulatedKeyboard::mutate (MidiBytes message, const Fault* fault)
{
    using K = Fault::Kind;

    // Called only with a non-null fault.
    switch (fault->kind)
    {
        case K::badChecksum:
            if (isPacket (message))
                message[message.size() - 2] ^= 0x01;
            break;

        case K::lyingLength:
            if (isPacket (message))
            {
                ++message[7];
                // The checksum is recomputed, so it still matches and only the length disagrees
                // with the data.
                message[message.size() - 2] = sumOf (message, 1, message.size() - 2);
            }
            break;

        case K::headerSizeZero:
            if (isHeader (message))
                std::fill (message.begin() + 10, message.begin() + 14, 0);
            break;

        case K::raw:
            // Every answer of the message becomes the fault's bytes.
            return fault->bytes;

        case K::trailingBytes:
            // The bytes go after the end byte.
            message.insert (message.end(), fault->bytes.begin(), fault->bytes.end());
            break;

        // These kinds act in answer, nextOutbound, arrange, postpone and schedule, and leave the
        // bytes unchanged.
        case K::noAnswer: case K::late: case K::slow: case K::held: case K::nak: case K::wait: case K::cancel:
        case K::endOfFileEarly: case K::endOfFileNever: case K::packetTwice:
        case K::answerTwice: case K::answerAfterNext: case K::packetsSwapped: case K::bunched: case K::postponed:
            break;
    }

    return message;
}
