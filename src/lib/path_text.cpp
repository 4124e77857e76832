/*
 * Converts through char8_t strings, which std::filesystem defines as UTF-8; the bytes are copied
 * unchanged.
 */
#include "path_text.hpp"

namespace kvx {

std::string utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::u8string(text.begin(), text.end());
}

} // namespace kvx
