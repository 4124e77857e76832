#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

namespace kvx::generator {

// Writes bytes as the body of a C++ array initializer, 20 per line.
void writeByteArray(std::ostream& out, std::span<const std::uint8_t> bytes);

// Writes text as a C++ string literal (quotes, backslashes and non-printing bytes escaped).
void writeStringLiteral(std::ostream& out, std::string_view text);

} // namespace kvx::generator
