/*
 * Splits a settings text into lines and hands each content line, with the current lower-case
 * section name, to the caller's handler, stopping when the handler refuses. splitKeyValue then
 * breaks such a line at its first "=".
 */
#include "core/ChipSettingsReader.h"

#include "core/Text.h"

#include <algorithm>

namespace keyflash
{

bool ChipSettingsReader::read (const std::vector<std::uint8_t>& bytes, std::string_view commentMarker, const LineHandler& handle,
                               const SectionHandler& startSection)
{
    const std::string_view text (reinterpret_cast<const char*> (bytes.data()), bytes.size());
    std::string section;
    std::size_t position = 0;

    while (position < text.size())
    {
        // One piece: up to the line feed (kept) or the length limit.
        const auto lineFeed = text.find ('\n', position);
        const auto pieceEnd = std::min ({ lineFeed == std::string_view::npos ? text.size() : lineFeed + 1,
                                          position + maxLineLength,
                                          text.size() });
        auto piece = text.substr (position, pieceEnd - position);
        position = pieceEnd;

        // Anything from the first NUL byte onward is ignored; a piece with no NUL stays whole.
        piece = piece.substr (0, piece.find ('\0'));

        // A piece that is not valid UTF-8 is skipped silently rather than failing the read.
        if (! isValidUtf8 (piece))
            continue;

        const auto line = trimmed (piece);

        if (line.empty() || line.front() == ';' || line.substr (0, commentMarker.size()) == commentMarker)
            continue;

        if (line.front() == '[')
        {
            // A header without "]" fails the whole read, and text after "]" is ignored; "[ Sector
            // Size ]" becomes "sector size".
            const auto close = line.find (']');

            if (close == std::string_view::npos)
                return false;

            section = lowerAscii (trimmed (line.substr (1, close - 1)));

            if (startSection)
                startSection (section);

            continue;
        }

        if (! handle (section, std::string (line)))
            return false;
    }

    return true;
}

std::optional<ChipSettingsReader::KeyValue> ChipSettingsReader::splitKeyValue (const std::string& line)
{
    // Splits at the first "=", so the value may itself contain "="; "Size = A=b" gives the key
    // "size" and the value "A=b".
    const auto equals = line.find ('=');

    if (equals == std::string::npos)
        return std::nullopt;

    const std::string_view view (line);
    return KeyValue { lowerAscii (trimmed (view.substr (0, equals))), std::string (trimmed (view.substr (equals + 1))) };
}

} // namespace keyflash
