#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace kvx::testing {

// A complete Brotli stream of `text`, made the way the build makes the table's streams.
std::vector<std::uint8_t> brotliStream(std::string_view text);

std::vector<std::uint8_t> bytesOf(std::string_view text);
std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);

} // namespace kvx::testing
