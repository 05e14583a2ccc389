#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keyflash
{

// The rules every driver's chip settings text shares: lines of at most 99
// bytes (longer ones come in pieces), blanks trimmed, ";" and the driver's
// own comment marker start comment lines, "[name]" starts a section.
class ChipSettingsReader
{
public:
    // Called for each content line with the current section's name in lower
    // case ("" before the first header); false fails the reading.
    using LineHandler = std::function<bool (const std::string& section, const std::string& line)>;

    // Called at each section header with the new section's name in lower case.
    using SectionHandler = std::function<void (const std::string& section)>;

    static constexpr std::size_t maxLineLength = 99;

    static bool read (const std::vector<std::uint8_t>& text, std::string_view commentMarker, const LineHandler& handle,
                      const SectionHandler& startSection = {});

    struct KeyValue
    {
        std::string key;   // lower case
        std::string value;
    };

    // "key = value" with both sides trimmed; nothing when there is no "=".
    static std::optional<KeyValue> splitKeyValue (const std::string& line);
};

} // namespace keyflash
