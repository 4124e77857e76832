#pragma once

#include "result.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace kvx {

// Decodes one complete Brotli stream. A damaged, truncated or over-long stream is a failure.
Result<std::vector<std::uint8_t>> decodeBrotliStream(std::span<const std::uint8_t> stored);

} // namespace kvx
