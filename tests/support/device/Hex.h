/*
 * hex writes bytes as uppercase two-digit hex numbers separated by single spaces. fromHex reads
 * whitespace-separated words back as base-16 numbers; std::stoi throws on a word that is not hex.
 */
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#include "device/MidiBytes.h"

// Bytes written as "F0 7E 10 ...", so failures show whole messages.
inline std::string hex (const MidiBytes& bytes)
{
    std::string out;
    // Room for a space, two digits and the terminator.
    char text[4];

    for (auto b : bytes)
    {
        std::snprintf (text, sizeof (text), out.empty() ? "%02X" : " %02X", b);
        out += text;
    }

    return out;
}

inline MidiBytes fromHex (const std::string& text)
{
    MidiBytes bytes;
    std::istringstream in (text);
    std::string word;

    while (in >> word)
        bytes.push_back (static_cast<uint8_t> (std::stoi (word, nullptr, 16)));

    return bytes;
}
