#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Little-endian fields of the packets.
std::uint32_t simLe32 (const std::uint8_t* bytes);
std::uint16_t simLe16 (const std::uint8_t* bytes);

// A flash chip behind the simulated keyboard, for the drivers that erase and
// program sectors themselves. It takes the packets of its chip family once a
// handshake has named it, and replies through the keyboard. What they share:
// sectors that stay busy for a number of status reads after an erase, and
// data that follows a data header, checked against the header's sum.
class SimulatedFlashChip
{
public:
    using Reply = std::function<void (std::vector<std::uint8_t>)>;
    using Complaint = std::function<void (const std::string&)>;

    // The byte the keyboard answers data with whose sum is wrong.
    static constexpr std::uint8_t sumErrorReply = 0xE4;

    SimulatedFlashChip (Reply reply, Complaint unexpected);
    virtual ~SimulatedFlashChip() = default;

    void handlePacket (const std::vector<std::uint8_t>& packet);

    // Whether the next packet is data, whatever its first byte.
    bool awaitingData() const noexcept { return dataExpected > 0; }

    // The link was closed: the next packet is a command.
    virtual void abandonExchange();

    // Fault knobs.
    void setBusyReadsPerErase (int reads) { busyReads = reads; }
    void corruptChunk (int chunk)         { corruptedChunks.push_back (chunk); }   // data packets count from 1

    // Completed erases, by sector address.
    const std::map<std::uint32_t, int>& erases() const noexcept { return eraseCounts; }

protected:
    virtual void handleCommand (const std::vector<std::uint8_t>& packet) = 0;

    // The data of a header arrived intact: put it into the memory.
    virtual void program (std::uint64_t address, const std::vector<std::uint8_t>& data) = 0;
    virtual std::uint32_t sumOf (const std::vector<std::uint8_t>& data) const = 0;
    virtual std::vector<std::vector<std::uint8_t>> acknowledgements() const = 0;

    // After a data header: `size` bytes adding up to `sum`, for `address`.
    void expectData (std::uint64_t address, std::uint32_t size, std::uint32_t sum);

    void startErase (std::uint32_t sector);
    bool isBusy (std::uint32_t sector) const;

    // One status read of the sector: true while it is still busy.
    bool takeStatusRead (std::uint32_t sector);

    // The status reply: the query's five bytes, then the status word.
    void replyStatus (const std::vector<std::uint8_t>& query, std::uint16_t status);

    // The checksum reply: the query's nine bytes, then the low 16 bits of the sum.
    void replyChecksum (const std::vector<std::uint8_t>& query, std::uint32_t sum);

    // The checksum reply over the queried span of the memory, whose address
    // and count are in the memory's own units (bytes or words); a span
    // outside it is unexpected, and sums to 0.
    template <typename Unit>
    void replyChecksumOver (const std::vector<std::uint8_t>& query, const std::vector<Unit>& memory)
    {
        const std::uint64_t address = simLe32 (query.data() + 1);
        const std::uint64_t count = simLe32 (query.data() + 5);
        std::uint32_t sum = 0;

        if (address + count > memory.size())
            unexpected (sizeof (Unit) == 1 ? "a checksum query for bytes outside the flash"
                                           : "a checksum query for words outside the flash");
        else
            for (auto i = address; i < address + count; ++i)
                sum += memory[i];

        replyChecksum (query, sum);
    }

    Reply reply;
    Complaint unexpected;

private:
    void takeData (const std::vector<std::uint8_t>& packet);

    int busyReads = 0;
    std::map<std::uint32_t, int> busyLeft;
    std::map<std::uint32_t, int> eraseCounts;
    std::vector<int> corruptedChunks;
    int chunksReceived = 0;

    std::uint64_t dataAddress = 0;
    std::uint32_t dataExpected = 0, dataSum = 0;
};

// `count` pseudo-random bytes: what a memory holds before the update.
std::vector<std::uint8_t> oldFlashContent (std::size_t count, std::uint32_t seed);
