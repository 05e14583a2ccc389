#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace keyflash
{

// The updater's settings file "Config.ini": lines of key = value, ";" starts
// a comment. Read once; lookups fall back to a default.
class IniConfig
{
public:
    static constexpr const char* fileName = "Config.ini";

    IniConfig() = default;

    // A missing, unreadable or non-UTF-8 file gives an empty configuration.
    static IniConfig fromFile (const std::string& path);
    static IniConfig fromText (std::string_view text);

    // The stored value (possibly empty), or the default when the key is absent.
    std::string getValueByKey (const std::string& key, const std::string& defaultValue) const;

private:
    std::map<std::string, std::string> configDic;
};

// Reads a hexadecimal number the way the settings file writes ids: leading
// blanks, an optional "0x", then hex digits up to the first other character.
// No digits give 0.
std::uint32_t readHexNumber (std::string_view text) noexcept;

} // namespace keyflash
