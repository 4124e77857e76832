#include "utf8.hpp"

#include <cstdint>

namespace kvx {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence that starts at `at`, or 0 when it is ill-formed. `subpart`
// receives how many bytes the ill-formed prefix covers, so the caller skips exactly that much.
std::size_t sequenceLength(std::string_view text, std::size_t at, std::size_t& subpart) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    subpart = 1;
    if (lead < 0x80)
        return 1;
    std::size_t needed = 0;
    std::uint8_t lower = 0x80;
    std::uint8_t upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        if (lead == 0xE0)
            lower = 0xA0; // overlong
        if (lead == 0xED)
            upper = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        if (lead == 0xF0)
            lower = 0x90; // overlong
        if (lead == 0xF4)
            upper = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t i = 1; i <= needed; ++i) {
        if (at + i >= text.size())
            return 0;
        const auto next = static_cast<std::uint8_t>(text[at + i]);
        if (next < lower || next > upper)
            return 0;
        lower = 0x80;
        upper = 0xBF;
        subpart = i + 1;
    }
    return needed + 1;
}

} // namespace

std::string toValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t subpart = 1;
        const std::size_t length = sequenceLength(bytes, at, subpart);
        if (length == 0) {
            out += kReplacement;
            at += subpart;
        } else {
            out += bytes.substr(at, length);
            at += length;
        }
    }
    return out;
}

} // namespace kvx
