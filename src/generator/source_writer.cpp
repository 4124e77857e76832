/*
 * Turns raw bytes and text into C++ source, appended to a stream the caller owns and checks for
 * errors.
 */
#include "source_writer.hpp"

#include <cstdio>

namespace kvx::generator {

void writeByteArray(std::ostream& out, std::span<const std::uint8_t> bytes) {
    char hex[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Five characters and the NUL fit in the buffer of eight.
        std::snprintf(hex, sizeof hex, "0x%02x,", bytes[i]);
        // Index 0 also starts a new line, and the trailing comma is legal in an initializer.
        out << (i % 20 == 0 ? "\n    " : "") << hex;
    }
    out << '\n';
}

void writeStringLiteral(std::ostream& out, std::string_view text) {
    out << '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (byte < 0x20 || byte >= 0x7F || c == '?') {
            // Octal escapes of three digits cannot swallow the next character; '?' avoids trigraphs.
            char escaped[8];
            // A newline becomes \012, and the byte 0xC3 becomes \303.
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out << escaped;
        } else {
            out << c;
        }
    }
    out << '"';
}

} // namespace kvx::generator
