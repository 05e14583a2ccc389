/*
 * Finds out why the connect dialog has nothing to list by opening the sequencer's device node. The
 * open succeeds, fails because the node or its driver is absent, or fails for another reason such
 * as permissions. emptyListReason turns that result into the text the dialog shows in place of the
 * list.
 */
#include "shell/connect/EmptyListReason.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

SequencerState checkSequencer (const juce::File& device)
{
    const auto path = device.getFullPathName();
    // O_NONBLOCK keeps the open from waiting, and O_CLOEXEC keeps the descriptor out of any child
    // process.
    const int fd = ::open (path.toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);

    if (fd >= 0)
    {
        ::close (fd);
        return {};
    }

    const int error = errno;

    // These three errors mean there is nothing to open. Any other error, such as EACCES, means the
    // node exists but cannot be used.
    if (error == ENOENT || error == ENODEV || error == ENXIO)
        return { SequencerState::Kind::missing, {} };

    return { SequencerState::Kind::unopenable, std::strerror (error) };
}

juce::String emptyListReason (const SequencerState& sequencer, const juce::File& device)
{
    const auto path = device.getFullPathName();

    switch (sequencer.kind)
    {
        case SequencerState::Kind::missing:
            return "No ALSA sequencer: " + path + " is missing, so no MIDI port can be listed. "
                   "Load the module snd-seq (modprobe snd-seq), then start the editor again.";

        case SequencerState::Kind::unopenable:
            return "The ALSA sequencer " + path + " cannot be opened (" + sequencer.error + "). "
                   "Join the group that owns it (usually audio), log in again and start the editor again.";

        case SequencerState::Kind::present:
            break;
    }

    return "No QZ61 keyboard attached. Connect it by USB, or pair it over Bluetooth MIDI; "
           "it is listed here as soon as its port appears.";
}
