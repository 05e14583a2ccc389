/*
 * Runs the simulated keyboard as an ALSA sequencer client. It opens the sequencer duplex and
 * non-blocking, then creates either one two-way port or a writable port and a readable one.
 * runReader polls the handle and passes each incoming event's MIDI bytes to heard. runDeliveries
 * takes each message that waitForDue yields and sends it as SysEx events. Both threads touch the
 * handle only under seqLock. vanish raises ending, calls stopDeliveries, joins both threads and
 * only then closes the handle; the destructor calls it too.
 */
#include "SequencerKeyboardLine.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <algorithm>
#include <vector>

namespace
{
    // Poll timeout: the reader rechecks ending at least this often, so vanish waits at most about
    // 20 ms for it to stop.
    constexpr int pollMs = 20;

    // Installed as ALSA's error handler so the library prints nothing, including when no sequencer
    // exists.
    void ignoreAlsaError (const char*, int, const char*, int, const char*, ...) {}
}

SequencerKeyboardLine::SequencerKeyboardLine (const std::string& clientName, const std::string& fromEditorPort,
                                              const std::string& toEditorPort)
{
    snd_lib_error_set_handler (ignoreAlsaError);

    // On failure seq stays null and no ports or threads exist; isOpen reports false and vanish
    // skips the joins, since neither thread is joinable.
    if (snd_seq_open (&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
    {
        seq = nullptr;
        return;
    }

    snd_seq_set_client_name (seq, clientName.c_str());
    client = snd_seq_client_id (seq);

    const unsigned type = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE | SND_SEQ_PORT_TYPE_PORT;
    const unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    const unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;

    // One name gives one port with both capabilities, so fromEditor and toEditor hold the same
    // port id.
    if (fromEditorPort == toEditorPort)
    {
        fromEditor = toEditor = snd_seq_create_simple_port (seq, fromEditorPort.c_str(), writable | readable | SND_SEQ_PORT_CAP_DUPLEX, type);
    }
    else
    {
        fromEditor = snd_seq_create_simple_port (seq, fromEditorPort.c_str(), writable, type);
        toEditor = snd_seq_create_simple_port (seq, toEditorPort.c_str(), readable, type);
    }

    // The threads start last, once the handle and ports exist, because both use them through this.
    reader = std::thread ([this] { runReader(); });
    deliveries = std::thread ([this] { runDeliveries(); });
}

SequencerKeyboardLine::~SequencerKeyboardLine()
{
    vanish();
}

void SequencerKeyboardLine::vanish()
{
    // ending is set first so the reader's loop exits on its next poll timeout.
    ending.store (true);
    stopDeliveries();

    if (reader.joinable())
        reader.join();

    if (deliveries.joinable())
        deliveries.join();

    const std::lock_guard<std::mutex> guard (seqLock);

    if (seq != nullptr)
        snd_seq_close (seq);

    // Nulling seq makes a second call, the destructor after an explicit vanish, skip the close.
    seq = nullptr;
}

void SequencerKeyboardLine::splitInto (size_t size)
{
    // Atomic because send reads it for each message, so a change applies from the next message
    // sent.
    pieceSize.store (size);
}

//==============================================================================
void SequencerKeyboardLine::runReader()
{
    std::vector<pollfd> descriptors;

    {
        const std::lock_guard<std::mutex> guard (seqLock);
        // The descriptors are fetched once under the lock; the loop then polls without it, so
        // sends are not blocked while the reader waits.
        descriptors.resize (static_cast<size_t> (snd_seq_poll_descriptors_count (seq, POLLIN)));
        snd_seq_poll_descriptors (seq, descriptors.data(), static_cast<unsigned> (descriptors.size()), POLLIN);
    }

    while (! ending.load())
        if (::poll (descriptors.data(), descriptors.size(), pollMs) > 0)
            readPending();
}

void SequencerKeyboardLine::readPending()
{
    // Drains every pending event after one wake-up; in non-blocking mode a negative result from
    // snd_seq_event_input ends the loop once the input is empty.
    for (;;)
    {
        std::vector<unsigned char> bytes;
        bool notice = false;

        {
            const std::lock_guard<std::mutex> guard (seqLock);
            snd_seq_event_t* event = nullptr;

            if (snd_seq_event_input (seq, &event) < 0 || event == nullptr)
                return;

            // The SysEx data is copied before the lock is released, while the event from the
            // library's input buffer is still valid.
            if (event->type == SND_SEQ_EVENT_SYSEX)
            {
                const auto* data = static_cast<const unsigned char*> (event->data.ext.ptr);
                bytes.assign (data, data + event->data.ext.len);
            }
            else
            {
                snd_midi_event_t* decoder = nullptr;
                unsigned char decoded[16] {};
                long size = -1;

                if (snd_midi_event_new (sizeof (decoded), &decoder) == 0)
                {
                    // Running status is turned off so every decoded message carries its status
                    // byte; two note-ons on one channel decode to three bytes each.
                    snd_midi_event_no_status (decoder, 1);
                    size = snd_midi_event_decode (decoder, decoded, sizeof (decoded), event);
                    snd_midi_event_free (decoder);
                }

                // Events with no MIDI form decode to nothing and are only counted.
                if (size > 0)
                    bytes.assign (decoded, decoded + size);
                else
                    notice = true;
            }
        }

        // heard runs outside seqLock, so its answers can be sent while it works.
        if (notice)
            ++notices;
        else
            heard (bytes.data(), bytes.size());
    }
}

//==============================================================================
void SequencerKeyboardLine::runDeliveries()
{
    MidiBytes bytes;

    while (waitForDue (bytes))
        send (bytes);
}

void SequencerKeyboardLine::send (const MidiBytes& bytes)
{
    const auto piece = pieceSize.load();
    // With pieceSize 128, a 300-byte message leaves as 128, 128 and 44 bytes; with 0 the whole
    // message is one event.
    const auto step = piece > 0 ? piece : std::max<size_t> (bytes.size(), 1);
    const std::lock_guard<std::mutex> guard (seqLock);

    for (size_t at = 0; at < bytes.size(); at += step)
    {
        snd_seq_event_t event;
        snd_seq_ev_clear (&event);
        // Sent from the toEditor port to all its subscribers, directly rather than through a
        // queue.
        snd_seq_ev_set_source (&event, static_cast<unsigned char> (toEditor));
        snd_seq_ev_set_subs (&event);
        snd_seq_ev_set_direct (&event);
        event.type = SND_SEQ_EVENT_SYSEX;
        event.flags = SND_SEQ_EVENT_LENGTH_VARIABLE;
        event.data.ext.len = static_cast<unsigned> (std::min (step, bytes.size() - at));
        // ALSA takes a non-const pointer; the bytes are only read.
        event.data.ext.ptr = const_cast<unsigned char*> (bytes.data() + at);

        // Blocking for this one write: a full queue waits, it does not drop.
        snd_seq_nonblock (seq, 0);
        const auto written = snd_seq_event_output_direct (seq, &event);
        snd_seq_nonblock (seq, 1);

        // A refused piece is counted, not retried.
        if (written < 0)
            ++refused;
    }
}
