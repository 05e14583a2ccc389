#pragma once

#include <cstdint>

// Bytes of the keyboard's update-mode protocol that every driver shares.
namespace keyflash::protocol
{

inline constexpr std::uint8_t handshakeCommand = 0x01;
inline constexpr std::uint8_t eraseCommand = 0x02;        // drivers that erase sectors themselves
inline constexpr std::uint8_t statusCommand = 0x03;
inline constexpr std::uint8_t dataHeaderCommand = 0x07;
inline constexpr std::uint8_t checksumCommand = 0x08;
inline constexpr std::uint8_t finishCommand = 0x09;

// The two bytes after the handshake command that the update mode accepts.
inline constexpr std::uint8_t handshakeCode[2] = { 0x5A, 0xA5 };

inline constexpr std::uint8_t accepted = 0xF1;
inline constexpr std::uint8_t dataReceived = 0xF4;
inline constexpr std::uint8_t dataWritten = 0xD4;

inline constexpr std::uint8_t finishSucceeded = 0;
inline constexpr std::uint8_t finishFailed = 1;

} // namespace keyflash::protocol
