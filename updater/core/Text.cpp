/*
 * Checks, repairs, trims and fills in text. Strict UTF-8 validation and field decoding both step
 * through the bytes with one sequence-length helper, so they accept exactly the same sequences.
 */
#include "core/Text.h"

#include <cctype>

namespace keyflash
{
namespace
{
// Length of the well-formed UTF-8 sequence at the start of `bytes`, 0 if there is none.
std::size_t sequenceLength (std::string_view bytes) noexcept
{
    const auto byte = [&] (std::size_t i) { return static_cast<unsigned char> (bytes[i]); };
    const auto lead = byte (0);

    if (lead < 0x80)
        return 1;

    std::size_t length = 0;
    // low and high bound only the second byte; they narrow for E0, ED, F0 and F4, which rules out
    // overlong forms, surrogates and code points above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;

    if (lead >= 0xC2 && lead <= 0xDF)      { length = 2; }
    else if (lead == 0xE0)                 { length = 3; low = 0xA0; }
    else if (lead == 0xED)                 { length = 3; high = 0x9F; }
    else if (lead >= 0xE1 && lead <= 0xEF) { length = 3; }
    else if (lead == 0xF0)                 { length = 4; low = 0x90; }
    else if (lead >= 0xF1 && lead <= 0xF3) { length = 4; }
    else if (lead == 0xF4)                 { length = 4; high = 0x8F; }
    else                                   { return 0; }

    // A sequence cut off by the end of the input is invalid.
    if (bytes.size() < length)
        return 0;

    for (std::size_t i = 1; i < length; ++i)
    {
        const auto b = byte (i);

        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF))
            return 0;
    }

    return length;
}

bool isBlank (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
} // namespace

bool isValidUtf8 (std::string_view bytes) noexcept
{
    while (! bytes.empty())
    {
        const auto length = sequenceLength (bytes);

        if (length == 0)
            return false;

        bytes.remove_prefix (length);
    }

    return true;
}

std::string textFromField (const std::uint8_t* bytes, std::size_t size)
{
    std::size_t end = 0;

    // Bytes after the first zero are ignored; a field with no zero uses all `size` bytes.
    while (end < size && bytes[end] != 0)
        ++end;

    std::string_view rest (reinterpret_cast<const char*> (bytes), end);
    std::string text;

    while (! rest.empty())
    {
        if (const auto length = sequenceLength (rest); length > 0)
        {
            text.append (rest.substr (0, length));
            rest.remove_prefix (length);
        }
        else
        {
            // A byte that does not start a valid sequence becomes one U+FFFD, and decoding resumes
            // at the next byte: the bytes C3 41 give U+FFFD and then 'A'.
            text.append ("\xEF\xBF\xBD");
            rest.remove_prefix (1);
        }
    }

    return text;
}

std::string_view trimmed (std::string_view text) noexcept
{
    while (! text.empty() && isBlank (text.front()))
        text.remove_prefix (1);

    while (! text.empty() && isBlank (text.back()))
        text.remove_suffix (1);

    return text;
}

std::string lowerAscii (std::string_view text)
{
    std::string lower (text);

    for (auto& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');

    return lower;
}

std::string fillPlaceholders (std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    auto next = values.begin();

    for (;;)
    {
        const auto at = pattern.find ("%@");

        // Placeholders left over once the values run out stay as literal "%@", and surplus values
        // are dropped: "a%@b%@" with {"X"} gives "aXb%@".
        if (at == std::string_view::npos || next == values.end())
            break;

        text.append (pattern.substr (0, at));
        text.append (*next++);
        pattern.remove_prefix (at + 2);
    }

    text.append (pattern);
    return text;
}

} // namespace keyflash
