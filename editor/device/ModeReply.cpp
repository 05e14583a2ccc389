/*
 * Reads a multi number from a fixed three-byte field of the keyboard's "EDIT" answer.
 */
#include "ModeReply.h"

namespace
{
    constexpr size_t digitsAt = 10;
    constexpr size_t digitCount = 3;
    constexpr int lastMulti = 127;

    bool isBlank (uint8_t c) noexcept    { return c == ' ' || (c >= '\t' && c <= '\r'); }
    bool isDigit (uint8_t c) noexcept    { return c >= '0' && c <= '9'; }
}

int parseModeReply (const MessageRecord& answer)
{
    if (answer.bytes.size() < digitsAt + digitCount)
        return -1;

    const auto* c = answer.bytes.data() + digitsAt;
    const auto* end = c + digitCount;

    while (c != end && isBlank (*c))
        ++c;

    const bool negative = c != end && *c == '-';

    if (negative)
        ++c;

    int number = 0;

    // Bytes " 7x" give 7; "-05" gives -5 and so -1. At most three digits are read, so the number
    // cannot overflow.
    for (; c != end && isDigit (*c); ++c)
        number = number * 10 + (*c - '0');

    if (negative)
        number = -number;

    return number >= 0 && number <= lastMulti ? number : -1;
}
