#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "StreamKeyboardLine.h"

typedef struct _snd_seq snd_seq_t;

// The simulated keyboard as a client of the ALSA sequencer, through the ALSA
// library itself (it is the editor's peer, not part of it): the editor finds
// its ports through the framework as it finds a USB keyboard's. One port
// name for both ways makes one port the editor reads and writes; two names
// make a port the editor writes to (fromEditor) and one it reads from
// (toEditor), as a keyboard with an "OUT" and an "IN" port has. One thread
// reads the sequencer's events, another sends the answers as they fall due
// (StreamKeyboardLine joins and keeps the messages); both share the handle
// under its lock.
class SequencerKeyboardLine final : public StreamKeyboardLine
{
public:
    SequencerKeyboardLine (const std::string& clientName, const std::string& fromEditorPort, const std::string& toEditorPort);
    ~SequencerKeyboardLine() override;

    SequencerKeyboardLine (const SequencerKeyboardLine&) = delete;
    SequencerKeyboardLine& operator= (const SequencerKeyboardLine&) = delete;

    // False where there is no sequencer; such a line hears and says nothing.
    bool isOpen() const noexcept                    { return seq != nullptr; }
    int clientId() const noexcept                   { return client; }

    // Each message to the editor leaves in pieces of this many bytes (0:
    // whole), as the kernel carries a USB keyboard's system-exclusive data.
    void splitInto (size_t pieceSize);

    // The client leaves the sequencer at once, as an unplugged keyboard's
    // does; nothing is heard or delivered afterwards.
    void vanish();

    // Sequencer events that carried no MIDI bytes (subscription notices).
    int noticesSkipped() const noexcept             { return notices.load(); }
    int deliveriesRefused() const noexcept          { return refused.load(); }

private:
    void runReader();
    void runDeliveries();
    void readPending();
    void send (const MidiBytes& bytes);

    snd_seq_t* seq = nullptr;
    int client = -1, fromEditor = -1, toEditor = -1;
    std::atomic<bool> ending { false };
    std::atomic<int> notices { 0 }, refused { 0 };

    std::mutex seqLock;          // the ALSA handle, shared by both threads
    std::atomic<size_t> pieceSize { 0 };

    std::thread reader, deliveries;
};
