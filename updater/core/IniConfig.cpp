/*
 * Parses the settings file into a key-to-value map and reads hex ids from its values. Parsing
 * shortens a string_view line by line, so nothing is copied until a pair is kept.
 */
#include "core/IniConfig.h"

#include "core/FileBytes.h"
#include "core/Text.h"

#include <algorithm>
#include <cstdint>

namespace keyflash
{

IniConfig IniConfig::fromFile (const std::string& path)
{
    const auto bytes = readFileBytes (path);

    if (! bytes)
        return {};

    return fromText (std::string_view (reinterpret_cast<const char*> (bytes->data()), bytes->size()));
}

IniConfig IniConfig::fromText (std::string_view text)
{
    IniConfig config;

    // One invalid byte discards the whole file, not just its line.
    if (! isValidUtf8 (text))
        return config;

    while (! text.empty())
    {
        const auto end = text.find ('\n');
        auto line = trimmed (text.substr (0, end));
        // The last line needs no newline, and a trailing \r is removed by the trimming.
        text.remove_prefix (end == std::string_view::npos ? text.size() : end + 1);

        if (const auto comment = line.find (';'); comment != std::string_view::npos)
            line = line.substr (0, comment);

        const auto equals = line.find ('=');

        // Lines without '=', starting with '=' or ending right at it are skipped; for a key that
        // appears again, the later value overwrites the earlier one.
        if (equals == std::string_view::npos || equals == 0 || equals + 1 == line.size())
            continue;

        config.configDic[std::string (trimmed (line.substr (0, equals)))] = std::string (trimmed (line.substr (equals + 1)));
    }

    return config;
}

std::string IniConfig::getValueByKey (const std::string& key, const std::string& defaultValue) const
{
    const auto found = configDic.find (key);
    return found != configDic.end() ? found->second : defaultValue;
}

std::uint32_t readHexNumber (std::string_view text) noexcept
{
    text = trimmed (text);

    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix (2);

    std::uint64_t value = 0;

    for (const auto c : text)
    {
        int digit = -1;

        if (c >= '0' && c <= '9')      digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;

        if (digit < 0)
            break;

        // Clamped at 0xFFFFFFFF, so "FFFFFFFFF" gives 0xFFFFFFFF instead of wrapping.
        value = std::min<std::uint64_t> (value * 16 + static_cast<std::uint64_t> (digit), 0xFFFFFFFFu);
    }

    return static_cast<std::uint32_t> (value);
}

} // namespace keyflash
