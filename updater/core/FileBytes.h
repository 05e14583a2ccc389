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

} // namespace keyflash
