/*
 * Builds the script that assigns the page's settings to a global object. The key passes through
 * toScriptSafeJsonString, which adds the quotes itself, so the surrounding text must not quote it
 * again.
 */
#include "page_config_script.hpp"

#include "utf8.hpp"

#include <array>
#include <cstdio>

namespace kvx {
namespace {

std::string unicodeEscape(unsigned codeUnit) {
    // Room for the backslash, the "u", four hex digits and the closing zero; the code unit must
    // therefore not exceed 0xFFFF.
    std::array<char, 7> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "\\u%04x", codeUnit);
    return buffer.data();
}

} // namespace

std::string toScriptSafeJsonString(std::string_view text) {
    const std::string valid = toValidUtf8(text);
    std::string out = "\"";
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto byte = static_cast<unsigned char>(valid[i]);
        // U+2028 and U+2029 end a line in older JavaScript sources.
        if (byte == 0xE2 && i + 2 < valid.size() && static_cast<unsigned char>(valid[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(valid[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(valid[i + 2]) == 0xA9)) {
            out += unicodeEscape(static_cast<unsigned char>(valid[i + 2]) == 0xA8 ? 0x2028 : 0x2029);
            // The character is three bytes long, E2 80 A8 or E2 80 A9; the loop's own step passes
            // the third.
            i += 2;
            continue;
        }
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '<':
        case '>':
        case '&':
            out += unicodeEscape(byte);
            break;
        default:
            if (byte < 0x20 || byte == 0x7F)
                out += unicodeEscape(byte);
            else
                out += static_cast<char>(byte);
        }
    }
    out += '"';
    return out;
}

std::string pageConfigScript(std::string_view apiKey) {
    return "globalThis.__KVX_CONFIG__ = {\"apiKey\": " + toScriptSafeJsonString(apiKey) + "};";
}

} // namespace kvx
