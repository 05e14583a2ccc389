#pragma once

#include "core/HidTransport.h"
#include "support/updater/FlashLayouts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SimulatedFlashChip;
class SimulatedNorFlash;
class SimulatedSerialFlash;

// A QZ61 in update mode behind the HID transport, written from the update
// protocol: it joins the 64-byte request reports into packets, answers the
// handshake, the checksum query and the finish packet, and takes "A1" blocks
// (data header, data packets, two acknowledgements) into its flash memory.
// With a parallel or a serial flash attached, the handshake's chip code picks
// the chip that takes the packets until the next handshake: 2 the "A1"
// memory, 1 the parallel flash, 3 the serial flash.
// Replies queue up in order; one that comes late is read by the next request.
// Anything it did not expect fails the running test.
class SimulatedUpdateKeyboard final : public keyflash::HidTransport
{
public:
    static constexpr std::uint16_t defaultVendorId = 0x8F0A;
    static constexpr std::uint16_t defaultProductId = 0x4702;

    // `memorySize` bytes of flash, erased (0xFF); "A1" blocks land at
    // `blockBase` plus the header's offset.
    explicit SimulatedUpdateKeyboard (std::size_t memorySize = 4u << 20, std::uint32_t blockBase = 0);
    ~SimulatedUpdateKeyboard() override;

    // The chips of the "A2" and "C1" packs.
    void attachNorFlash (NorFlashLayout layout);
    void attachSerialFlash (SerialFlashLayout layout);

    // Fault knobs. Replies and packets count from 1.
    void setAttachedDevices (int count);
    void setIds (std::uint16_t vendorId, std::uint16_t productId);
    void denyAccess (std::string deviceNode);     // attached, but this user may not open it ("" grants it again)
    void dropReply (int reply);
    void delayReply (int reply);          // misses the read that waits for it
    void changeReplyByte (int reply, std::size_t index, std::uint8_t value);
    void shortenReply (int reply, std::size_t length);
    void unplugAfterPacket (int packet);  // gone once it has received this packet
    void setBlockBase (std::uint32_t base);
    void setBusyReadsPerErase (int reads);      // status reads that still report busy after an erase
    void setReportedFlashSize (std::uint32_t size);
    void corruptDataChunk (int chunk);          // data after a header, counted from 1: its sum fails

    // What it saw.
    std::vector<std::uint8_t> memory() const;
    std::vector<std::vector<std::uint8_t>> packets() const;
    std::vector<int> finishStatuses() const;
    int reportsReceived() const;
    std::vector<int> readTimeouts() const;      // of every report read, in milliseconds
    std::vector<std::uint16_t> norMemory() const;
    std::vector<std::uint8_t> serialMemory() const;
    std::map<std::uint32_t, int> norErases() const;      // completed erases by sector address
    std::map<std::uint32_t, int> serialErases() const;
    int exitCount() const;
    bool isOpen() const;

    // Forgets the packets and finishes seen so far (long runs, benchmarks).
    void clearRecord();

    // Replaces the default reaction to an unexpected message (a test failure).
    void onUnexpected (std::function<void (const std::string&)> handler);

    // HidTransport
    int countDevices (std::uint16_t vendorId, std::uint16_t productId) override;
    std::vector<std::string> devicesWithoutAccess (std::uint16_t vendorId, std::uint16_t productId) override;
    bool openDevice (std::uint16_t vendorId, std::uint16_t productId) override;
    bool writeReport (const std::uint8_t* report, std::size_t size) override;
    int readReport (std::uint8_t* report, std::size_t capacity, int timeoutMs) override;
    void closeDevice() override;
    void exit() override;

private:
    using Report = std::array<std::uint8_t, 64>;

    struct QueuedReport
    {
        Report bytes;
        bool late;
    };

    struct ReplyFault
    {
        bool drop = false;
        bool delay = false;
        std::size_t length = SIZE_MAX;
        std::map<std::size_t, std::uint8_t> changes;
    };

    void handlePacket (const std::vector<std::uint8_t>& packet);
    void handleCommand (const std::vector<std::uint8_t>& packet);
    void handleBlockData (const std::vector<std::uint8_t>& packet);
    void selectChip (std::uint8_t chipType);

    template <typename Chip, typename Layout>
    void attach (std::unique_ptr<Chip>& slot, Layout layout);
    std::vector<SimulatedFlashChip*> chips() const;
    void reply (std::vector<std::uint8_t> packet);
    void unexpected (const std::string& what);
    bool present() const { return attached > 0 && ! unplugged; }

    mutable std::mutex lock;
    std::function<void (const std::string&)> unexpectedHandler;

    int attached = 1;
    std::uint16_t vendorId = defaultVendorId, productId = defaultProductId;
    bool opened = false, unplugged = false;
    std::string deniedNode;
    int unplugAfter = 0, exits = 0, reportCount = 0, replyCount = 0;
    std::map<int, ReplyFault> faults;

    std::vector<std::uint8_t> incoming;
    std::uint32_t incomingTotal = 0;
    std::deque<QueuedReport> outgoing;

    std::vector<std::uint8_t> flash;
    std::uint32_t blockBase;
    bool receivingBlock = false;
    std::uint64_t blockAddress = 0;
    std::uint32_t blockRemaining = 0, blockSum = 0, blockExpectedSum = 0;

    std::unique_ptr<SimulatedNorFlash> norFlash;
    std::unique_ptr<SimulatedSerialFlash> serialFlash;
    SimulatedFlashChip* chip = nullptr;   // none: the "A1" memory
    int busyReads = 0;

    std::vector<std::vector<std::uint8_t>> received;
    std::vector<int> finishes;
    std::vector<int> timeouts;
};
