#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keyflash
{

enum class FollowLinks { no, yes };

// The whole file, or nothing when it cannot be opened, is not a regular
// file or is not read in full.
std::optional<std::vector<std::uint8_t>> readFileBytes (const std::string& path, FollowLinks follow);

// Creates the file anew (an existing one is removed first, a link is never
// followed), mode 0600, and writes every byte; false on any failure.
bool writeNewFile (const std::string& path, const std::uint8_t* bytes, std::size_t size);

} // namespace keyflash
