#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "FakeMidiPorts.h"
#include "KeyboardLine.h"

// A QZ61 as the protocol describes it, written from the protocol text and not
// from the editor's codec. It keeps a global block and 128 multis, answers the
// editor through the fake ports, logs every message it hears and keeps a list
// of surprises: anything malformed, out of order or with bad data, which the
// test then fails on. A script of faults changes its answers message by
// message, and a timing delays every answer: both are data, and both work
// the same on every line, since the keyboard itself decides when each answer
// is due and the line only keeps that time (KeyboardLine::deliver).
// It hears and answers through a line: the fake ports, or a real one.
class SimulatedKeyboard
{
public:
    using Clock = std::chrono::steady_clock;
    using ms = std::chrono::milliseconds;
    using us = std::chrono::microseconds;

    // What the keyboard hears from the editor.
    enum class Heard { request, header, packet, endOfFile, ack, nak, cancel, wait, edit, play, hand, playEvent, other };

    struct Fault
    {
        enum class Kind
        {
            noAnswer,        // the answer is lost on the way
            late,            // the answer arrives after delay; answers made later overtake it
            slow,            // the keyboard takes delay longer over this answer; answers after it wait
            held,            // the answer waits until releaseHeld()
            nak, wait, cancel,   // answered with this handshake instead
            badChecksum,     // the packet sent has a wrong checksum
            lyingLength,     // the packet's length byte is one too many (its checksum fits it)
            headerSizeZero,  // the header announces size 0
            endOfFileEarly,  // EndOfFile instead of the next packet
            endOfFileNever,  // from now on this reception never ends with EndOfFile
            packetTwice,     // the packet sent last again instead of the next one
            raw,             // these bytes instead of the answer
            trailingBytes,   // the answer with these bytes after its F7
            answerTwice,     // the answer goes out twice, one right after the other
            answerAfterNext, // the answer waits, and goes out right after the next answer
            packetsSwapped,  // its own next two packets go out in swapped order (answering an Ack)
            bunched,         // the answer waits for the answers to the next `along` messages heard; all go at once
            postponed        // the answer as usual, only later (afterMessages)
        };

        // From the first occurrence (0-based) of that message, count times in a row.
        Fault (Heard heardMessage, int firstOccurrence, int times, Kind what, ms lateBy = {}, MidiBytes raw = {})
            : on (heardMessage), first (firstOccurrence), count (times), kind (what), delay (lateBy), bytes (std::move (raw)) {}

        // The answer to that occurrence and those to the next `answers` messages heard leave together.
        static Fault bunch (Heard heardMessage, int occurrence, int answers)
        {
            Fault fault (heardMessage, occurrence, 1, Kind::bunched);
            fault.along = answers;
            return fault;
        }

        // The answer to that occurrence leaves once `messages` more messages
        // (of any kind) are heard, right before the answer to the last of
        // them: late by messages, not by time, so it is late past the
        // editor's wait however slow the machine. The answers made meanwhile
        // wait behind it, or, overtaking it, go out as usual.
        static Fault postpone (Heard heardMessage, int occurrence, int messages, bool overtaken = false)
        {
            return Fault (heardMessage, occurrence, 1, Kind::postponed).after (messages, overtaken);
        }

        // This fault's answer (a Nak, say) postponed in the same way.
        Fault after (int messages, bool overtaken = false) const
        {
            auto fault = *this;
            fault.afterMessages = messages;
            fault.overtakenMeanwhile = overtaken;
            return fault;
        }

        Heard on;
        int first;
        int count;
        Kind kind;
        ms delay;                // late, slow: added to this answer
        MidiBytes bytes;
        int along = 0;
        int afterMessages = 0;              // 0: not postponed
        bool overtakenMeanwhile = false;
    };

    // When answers leave, for every answer, in the order they were made: the
    // keyboard makes one answer at a time, each taking its delay after the
    // message it answers was heard or the answer before it left. A connection
    // interval makes a link that moves bytes only at its connection events (a
    // Bluetooth LE MIDI link): the editor's message waits for the next event,
    // and the answer for an event after it is made; answers made between two
    // events leave together.
    struct AnswerTiming
    {
        ms delay {};             // the keyboard's own time for each answer
        us intervalMin {};       // 0: no connection events
        us intervalMax {};       // each interval drawn between min and max
        uint32_t seed = 1;

        static AnswerTiming late (ms by)        { return { by, {}, {}, 1 }; }
        static AnswerTiming bluetoothLe (uint32_t seed = 1)     { return { {}, us (7500), us (50000), seed }; }
    };

    struct PlayEvent
    {
        int kind, param, value, portKind;
    };

    // On the fake ports: it hears output fromEditor and answers into input toEditor.
    SimulatedKeyboard (FakeMidiPorts& ports, juce::String fromEditor, juce::String toEditor);
    explicit SimulatedKeyboard (KeyboardLine& line);
    ~SimulatedKeyboard();

    void addFault (Fault fault);
    void setAnswerTiming (AnswerTiming timing);

    // Sends the answers that held faults kept back, in order.
    void releaseHeld();

    MidiBytes global() const;                      // the 128 bytes that travel
    void setGlobal (const MidiBytes& bytes);
    MidiBytes multi (int index) const;
    void setMulti (int index, const MidiBytes& bytes);
    void setCurrentMulti (int index);
    int blocksStored() const;                      // blocks the editor sent that were taken whole

    // Between a request and the end of its exchange (EndOfFile or Cancel).
    bool inTransfer() const;

    // One token per message heard: "req", "hdr", "p<n>", "eof", "ack", "nak", "can",
    // "wait", "edit", "play", "hand", "event", or "?" for anything else.
    std::vector<std::string> log() const;
    std::vector<std::string> logWithout (const std::string& token) const;
    std::vector<Clock::time_point> timesOf (Heard heard) const;
    int countOf (Heard heard) const;
    bool waitFor (Heard heard, int count, ms timeout) const;
    bool waitForMessages (size_t count, ms timeout) const;     // of any kind

    std::vector<PlayEvent> playEvents() const;
    Clock::duration timeSpentAnswering() const;    // inside the keyboard, for the benchmark
    Clock::duration delaysImposed() const;         // summed over the messages answered: heard to due
    std::vector<std::string> surprises() const;

    // The keyboard's own Play Mode messages and anything else it may send.
    void sendPlayEvent (int kind, int param, int value);
    void sendRaw (MidiBytes bytes);

private:
    struct Inbound
    {
        bool active = false;
        bool multi = false;
        int number = 0;
        bool headerSeen = false;
        int nextPacket = 0;
        std::map<int, MidiBytes> packets;
    };

    struct Outbound
    {
        bool active = false;
        bool neverEndOfFile = false;
        std::vector<MidiBytes> packets;
        std::vector<size_t> order;     // the packets in the order they go out
        int sentCount = 0;             // of them, gone out; 0: the header went out last
        MidiBytes lastSent;
        bool hung = false;             // all sent, EndOfFile withheld: silent from now on
    };

    struct Timed
    {
        MidiBytes bytes;
        Clock::time_point due;
    };

    struct Postponed
    {
        std::vector<MidiBytes> answers;
        int messagesLeft;
        bool keepsOrder;               // answers made meanwhile join it
    };

    SimulatedKeyboard (std::unique_ptr<KeyboardLine> owned, KeyboardLine* given);

    void hear (const MidiBytes& bytes);
    Heard classify (const MidiBytes& bytes, std::string& token);
    std::vector<MidiBytes> answer (Heard heard, const MidiBytes& bytes, const Fault* fault);
    std::vector<MidiBytes> answerRequest (const MidiBytes& bytes, const Fault* fault);
    std::vector<MidiBytes> answerPacket (const MidiBytes& bytes);
    std::vector<MidiBytes> answerEndOfFile();
    std::vector<MidiBytes> nextOutbound (const Fault* fault);
    void surprise (const std::string& what, const MidiBytes& bytes);
    MidiBytes& multiSlot (int index) const;
    const Fault* faultFor (Heard heard, int occurrence) const;
    static MidiBytes mutate (MidiBytes message, const Fault* fault);
    std::vector<Timed> schedule (std::vector<MidiBytes> answers, const Fault* fault, Clock::time_point heardAt);
    std::vector<MidiBytes> arrange (std::vector<MidiBytes> answers, const Fault* fault);
    std::vector<MidiBytes> releasePostponed();
    void postpone (std::vector<MidiBytes>& answers, const Fault* fault);
    Clock::time_point dueAfter (Clock::time_point heardAt, bool keepOrder, ms extra);
    Clock::time_point eventAtOrAfter (Clock::time_point t);

    std::unique_ptr<KeyboardLine> ownLine;
    KeyboardLine& line;

    mutable std::mutex lock;
    mutable std::condition_variable heardSomething;
    MidiBytes globalBlock;
    mutable std::vector<MidiBytes> multis;      // each made when first used
    int currentMulti = 0;
    int stored = 0;
    Inbound inbound;
    Outbound outbound;
    std::vector<Fault> faults;
    std::vector<MidiBytes> heldAnswers;
    std::vector<MidiBytes> waitingForNext;     // answerAfterNext
    std::vector<MidiBytes> bunch;              // bunched: until bunchLeft more messages are answered
    int bunchLeft = 0;
    std::vector<Postponed> postponed;
    AnswerTiming timing;
    std::mt19937 intervals { 1 };
    Clock::time_point nextEvent {};
    Clock::time_point lastDue {};
    Clock::duration imposed {};
    std::map<Heard, int> occurrences;
    std::vector<std::string> tokens;
    std::vector<std::pair<Heard, Clock::time_point>> times;
    std::vector<PlayEvent> events;
    std::vector<std::string> surprising;
    Clock::duration answering {};
};
