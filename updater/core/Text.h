#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace keyflash
{

bool isValidUtf8 (std::string_view bytes) noexcept;

// A fixed-size text field of the update file: ends at the first zero byte;
// byte sequences that are not UTF-8 become U+FFFD.
std::string textFromField (const std::uint8_t* bytes, std::size_t size);

// Blanks and line ends trimmed from both ends.
std::string_view trimmed (std::string_view text) noexcept;

std::string lowerAscii (std::string_view text);

// Replaces each "%@" of the pattern, in order, by the next value, taken as
// plain text (a value is never read as a pattern itself).
std::string fillPlaceholders (std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace keyflash
