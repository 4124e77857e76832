#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kvx {

// A path as UTF-8 text and back, alike on every platform. The narrow forms of std::filesystem
// use the system's code page on Windows, which turns "Gespräch.npd" into another name.
std::string utf8FromPath(const std::filesystem::path& path);
std::filesystem::path pathFromUtf8(std::string_view text);

} // namespace kvx
