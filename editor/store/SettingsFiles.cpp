/*
 * Moves settings-file and factory-multi-file bytes between disk and a SettingsImage, and fills an
 * image from the embedded copy. Each loader opens a stream, reads into a heap copy of the caller's
 * image, checks the "GLB " tag and the multis through adoptMultis, and assigns the copy back only
 * when every step passed. Each saver refreshes the checksums first and then hands one buffer to
 * replaceFileContent. writeGlobalBlock and writeMultis build that buffer by splicing the new bytes
 * into what the file already holds. takeGlobal and takeMultis do the same copying from memory for
 * loadBuiltInImage.
 */
#include "SettingsFiles.h"

#include "AtomicFile.h"
#include "FileProblem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    juce::File fileAt (const juce::String& path)
    {
        // A relative path is resolved against the current working directory at the time of the
        // call.
        return juce::File::isAbsolutePath (path) ? juce::File (path)
                                                 : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    void appendBytes (std::vector<uint8_t>& out, const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*> (data);
        out.insert (out.end(), bytes, bytes + size);
    }

    void checksumAllMultis (MultiBank& bank) noexcept
    {
        // All 128 slots get fresh sums, whatever the bank's count says.
        for (auto& multi : bank.multis)
            multiChecksum (multi);
    }

    size_t multiSectionSize (bool factoryOnly)
    {
        // For example, 8 × 8192 gives 65,536 bytes for the factory multis, and 128 × 8192 gives
        // 1,048,576 bytes for the whole bank.
        return static_cast<size_t> (factoryOnly ? MultiBank::factoryMultis : MultiBank::capacity) * MultiBlock::size;
    }

    juce::Result writeAll (const juce::String& path, const void* data, size_t size)
    {
        return replaceFileContent (fileAt (path), data, size);
    }

    juce::Result notOpened (const juce::File& file)
    {
        // The stream does not keep the error: ask the system again.
        if (file.isDirectory())
            return juce::Result::fail (FileProblem::readReason (EISDIR, file));

        // The file is opened again only to get an errno. A descriptor that does open is closed at
        // once, and O_CLOEXEC keeps it out of any child process started in the meantime.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

        if (fd < 0)
            return juce::Result::fail (FileProblem::readReason (errno, file));

        ::close (fd);
        // The system could open the file but the stream could not, so there is no errno to name a
        // reason and the message is generic.
        return juce::Result::fail ("The file could not be read: " + FileProblem::pathForUser (file));
    }

    juce::Result tooShort (size_t needed, const char* kind)
    {
        // For a settings file this reads "The file is shorter than 1052672 bytes: it is not a
        // whole settings file."
        return juce::Result::fail ("The file is shorter than " + juce::String (static_cast<juce::int64> (needed))
                                   + " bytes: it is not a whole " + kind + ".");
    }

    const char* const notSettings = "The file does not hold settings of this keyboard.";

    // False when the stream ends first.
    bool readExactly (juce::InputStream& in, void* destination, size_t size)
    {
        auto* bytes = static_cast<char*> (destination);
        size_t got = 0;

        while (got < size)
        {
            // Each request is capped at 1 << 20 bytes, so its size fits the int that read takes.
            // The 128 multis, exactly 1,048,576 bytes, go in one request, and a short read loops
            // for the rest.
            const auto chunk = in.read (bytes + got, static_cast<int> (std::min<size_t> (size - got, 1 << 20)));

            if (chunk <= 0)
                return false;

            got += static_cast<size_t> (chunk);
        }

        return true;
    }
}

bool takeGlobal (SettingsImage& image, const uint8_t* bytes)
{
    // Only the four-byte tag is checked here; the block's checksum is not compared.
    if (! hasTag (bytes, "GLB "))
        return false;

    std::memcpy (image.global.bytes, bytes, GlobalBlock::size);
    return true;
}

namespace
{
    // Steps of takeMultis after the copy, for multis already in the bank.
    bool adoptMultis (SettingsImage& image, int n)
    {
        auto& bank = image.bank;

        for (int i = 0; i < bank.count && i < MultiBank::capacity; ++i)
        {
            auto& multi = bank.multis[i];

            // A multi whose first byte is 0 rejects the whole load.
            if (multi.head[0] == 0)
                return false;

            // Each zone takes the multi's slot number from byte 15.
            for (auto& zone : multi.zones)
                zone.bytes[BlockHeader::slot] = multi.head[BlockHeader::slot];
        }

        // This must follow the renumbering, because byte 15 lies inside the summed range. It also
        // sets the count to 128 and recomputes every sum, so validateBank afterwards turns on the
        // "MULT" tags.
        normaliseBank (bank);

        if (n == MultiBank::capacity)
            setMultiCount (bank, MultiBank::capacity);

        return validateBank (bank);
    }

    void clearBankForFullLoad (SettingsImage& image, int n)
    {
        if (n == MultiBank::capacity)
        {
            // A full load wipes all 128 slots and the count, so no byte of the old bank survives
            // it. A factory load of 8 leaves slots 8 to 127 as they were.
            std::memset (image.bank.multis, 0, sizeof (image.bank.multis));
            image.bank.count = 0;
        }
    }

    // Reads n multis from the file straight into the scratch image's bank, as
    // takeMultis would copy them; false when the file holds fewer bytes.
    bool readMultisInto (juce::InputStream& in, SettingsImage& scratch, int n)
    {
        clearBankForFullLoad (scratch, n);
        return readExactly (in, scratch.bank.multis, static_cast<size_t> (n) * MultiBlock::size);
    }
}

bool takeMultis (SettingsImage& image, const uint8_t* bytes, int n)
{
    clearBankForFullLoad (image, n);
    // The caller must supply n × 8192 readable bytes; no size is checked here.
    std::memcpy (image.bank.multis, bytes, static_cast<size_t> (n) * MultiBlock::size);
    return adoptMultis (image, n);
}

juce::Result writeGlobalBlock (SettingsImage& image, const juce::String& path)
{
    globalChecksum (image);

    std::vector<uint8_t> file;
    appendBytes (file, image.global.bytes, GlobalBlock::size);

    // This reads up to the size of a whole settings file from the file as it stands, so the multis
    // that follow the global block are written back unchanged.
    const auto existing = readFileStart (fileAt (path), SettingsFileLayout::settingsFileSize);

    // When the existing file yields 4096 bytes or fewer, the new file is the global block alone.
    if (existing.getSize() > GlobalBlock::size)
        appendBytes (file, static_cast<const uint8_t*> (existing.getData()) + GlobalBlock::size,
                     existing.getSize() - GlobalBlock::size);

    return writeAll (path, file.data(), file.size());
}

juce::Result writeMultis (MultiBank& bank, const juce::String& path, bool atOffset4096, bool factoryOnly)
{
    checksumAllMultis (bank);

    // Without the offset, the multis are the whole file: for a factory save that is 65,536 bytes
    // from byte 0.
    if (! atOffset4096)
        return writeAll (path, bank.multis, multiSectionSize (factoryOnly));

    const auto existing = readFileStart (fileAt (path), GlobalBlock::size);
    std::vector<uint8_t> file;
    appendBytes (file, existing.getData(), existing.getSize());
    // Resizing makes the kept prefix exactly 4096 bytes and fills with zeros whatever the file
    // lacked.
    file.resize (GlobalBlock::size, 0);
    appendBytes (file, bank.multis, multiSectionSize (factoryOnly));
    return writeAll (path, file.data(), file.size());
}

juce::Result saveSettingsFile (SettingsImage& image, const juce::String& path)
{
    // The global block and the multis lie one after the other in the image,
    // as in the file: one write, so the old file stays whole until the new
    // one is complete.
    static_assert (offsetof (SettingsImage, bank) + offsetof (MultiBank, multis) == GlobalBlock::size);

    globalChecksum (image);
    checksumAllMultis (image.bank);

    // Exactly 1,052,672 bytes are taken from the image, so the bank's count field, which lies
    // after the multis, never reaches the file.
    if (auto written = writeAll (path, &image, SettingsFileLayout::settingsFileSize); written.failed())
        return written;

    // This runs only after a successful write. It recomputes the sums again and sets the count to
    // 128, so a failed save leaves the count as it was.
    markClean (image);
    return juce::Result::ok();
}

juce::Result loadSettingsFile (SettingsImage& image, const juce::String& path)
{
    const auto file = fileAt (path);
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return notOpened (file);

    uint8_t global[GlobalBlock::size];
    // The image is over 1 MB, so the copy lives on the heap. Starting from the caller's image
    // keeps every field that the file does not supply.
    auto scratch = std::make_unique<SettingsImage> (image);

    // The first 4096 bytes are read into a local buffer and pass the tag check before the scratch
    // image is touched.
    if (! readExactly (in, global, sizeof global))
        return tooShort (SettingsFileLayout::settingsFileSize, "settings file");

    if (! takeGlobal (*scratch, global))
        return juce::Result::fail (notSettings);

    // Bytes beyond 1,052,672 are never read.
    if (! readMultisInto (in, *scratch, MultiBank::capacity))
        return tooShort (SettingsFileLayout::settingsFileSize, "settings file");

    if (! adoptMultis (*scratch, MultiBank::capacity))
        return juce::Result::fail (notSettings);

    // The caller's image changes only here, after every check has passed.
    image = *scratch;
    return juce::Result::ok();
}

void normaliseFactoryKeyTables (MultiBank& bank) noexcept
{
    for (int m = 0; m < MultiBank::factoryMultis; ++m)
        for (auto& zone : bank.multis[m].zones)
            for (int key = 0; key < ZoneBlock::keys; ++key)
            {
                // Key k's entry starts at 544 + 16 × k. For key 87 that is 1936, so its last pair
                // is bytes 1950 and 1951, the end of the 1952-byte zone.
                auto* entry = zone.bytes + ZoneBlock::keyTable + ZoneBlock::keyEntrySize * static_cast<size_t> (key);

                for (size_t pair = 0; pair < ZoneBlock::keyEntrySize; pair += 2)
                    if (entry[pair] == 0)
                        entry[pair + 1] = 64;
            }
}

juce::Result saveFactoryFile (SettingsImage& image, const juce::String& path)
{
    // This runs before writeMultis so that the sums it computes cover the changed velocities.
    normaliseFactoryKeyTables (image.bank);
    return writeMultis (image.bank, path, false, true);
}

juce::Result loadFactoryFile (SettingsImage& image, const juce::String& path)
{
    const auto file = fileAt (path);
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return notOpened (file);

    auto scratch = std::make_unique<SettingsImage> (image);

    // Only 65,536 bytes are read, into slots 0 to 7; anything after them in the file is ignored.
    if (! readMultisInto (in, *scratch, MultiBank::factoryMultis))
        return tooShort (SettingsFileLayout::factoryFileSize, "factory-multi file");

    if (! adoptMultis (*scratch, MultiBank::factoryMultis))
        return juce::Result::fail ("The file does not hold factory multis of this keyboard.");

    image = *scratch;
    return juce::Result::ok();
}

bool loadBuiltInImage (SettingsImage& image, const void* data, size_t size)
{
    // The size is checked before any byte is read, so a buffer shorter than a whole settings file
    // leaves the image untouched.
    if (data == nullptr || size < SettingsFileLayout::settingsFileSize)
        return false;

    const auto* bytes = static_cast<const uint8_t*> (data);
    // If takeMultis fails, the new global block has already been copied into the image.
    return takeGlobal (image, bytes) && takeMultis (image, bytes + GlobalBlock::size, MultiBank::capacity);
}
