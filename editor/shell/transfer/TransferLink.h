#pragma once

#include "device/BlockTransfers.h"
#include "device/BusyClaim.h"
#include "device/LinkPorts.h"
#include "device/ModeCommand.h"
#include "device/Outbox.h"

// The parts of the keyboard link that the transfers use; the link outlives them.
struct TransferLink
{
    BlockTransfers& blocks;
    // The keyboard back into the editor's mode after a stalled transfer.
    ModeCommand& modeCommand;
    LinkPorts& ports;
    // A transfer is refused while the link is claimed.
    const BusyClaim& claim;
    // The Device menu is refused while the sending job drains its queue.
    const Outbox& outbox;
};
