#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "FakeMidiPorts.h"
#include "KeyboardLine.h"

#include <memory>

// A QZ61 as the protocol describes it, written from the protocol text and not
// from the editor's codec. It keeps a global block and 128 multis, answers the
// editor through the fake ports, logs every message it hears and keeps a list
// of surprises: anything malformed, out of order or with bad data, which the
// test then fails on. A script of faults changes its answers message by message.
// It hears and answers through a line: the fake ports, or a real one.
class SimulatedKeyboard
{
public:
    using Clock = std::chrono::steady_clock;
    using ms = std::chrono::milliseconds;

    // What the keyboard hears from the editor.
    enum class Heard { request, header, packet, endOfFile, ack, nak, cancel, wait, edit, play, hand, playEvent, other };

    struct Fault
    {
        enum class Kind
        {
            noAnswer,        // the answer is lost on the way
            late,            // the answer arrives after delay
            held,            // the answer waits until releaseHeld()
            nak, wait, cancel,   // answered with this handshake instead
            badChecksum,     // the packet sent has a wrong checksum
            lyingLength,     // the packet's length byte is one too many (its checksum fits it)
            headerSizeZero,  // the header announces size 0
            endOfFileEarly,  // EndOfFile instead of the next packet
            endOfFileNever,  // from now on this reception never ends with EndOfFile
            packetTwice,     // the packet sent last again instead of the next one
            raw,             // these bytes instead of the answer
            trailingBytes    // the answer with these bytes after its F7
        };

        // From the first occurrence (0-based) of that message, count times in a row.
        Fault (Heard heardMessage, int firstOccurrence, int times, Kind what, ms lateBy = {}, MidiBytes raw = {})
            : on (heardMessage), first (firstOccurrence), count (times), kind (what), delay (lateBy), bytes (std::move (raw)) {}

        Heard on;
        int first;
        int count;
        Kind kind;
        ms delay;
        MidiBytes bytes;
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
        int lastPacket = -1;       // -1: the header went out last
        MidiBytes lastSent;
        bool hung = false;         // all sent, EndOfFile withheld: silent from now on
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
    const Fault* faultFor (Heard heard, int occurrence) const;
    static MidiBytes mutate (MidiBytes message, const Fault* fault);

    std::unique_ptr<KeyboardLine> ownLine;
    KeyboardLine& line;

    mutable std::mutex lock;
    mutable std::condition_variable heardSomething;
    MidiBytes globalBlock;
    std::vector<MidiBytes> multis;
    int currentMulti = 0;
    int stored = 0;
    Inbound inbound;
    Outbound outbound;
    std::vector<Fault> faults;
    std::vector<MidiBytes> heldAnswers;
    std::map<Heard, int> occurrences;
    std::vector<std::string> tokens;
    std::vector<std::pair<Heard, Clock::time_point>> times;
    std::vector<PlayEvent> events;
    std::vector<std::string> surprising;
    Clock::duration answering {};
};
