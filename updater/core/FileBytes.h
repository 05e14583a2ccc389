#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keyflash
{

// What a path named once it was opened; unknown when it could not be opened.
enum class FileKind { unknown, regular, folder, namedPipe, device, other };

// The whole file, or nothing when it cannot be opened, is not a regular
// file or is not read in full. Opening never waits: a named pipe without a
// writer is refused at once, as any other file that is not a regular one.
// Kind, when given, receives what the path named.
std::optional<std::vector<std::uint8_t>> readFileBytes (const std::string& path, FileKind* kind = nullptr);

} // namespace keyflash
