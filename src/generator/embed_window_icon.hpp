#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace kvx::generator {

// Unpacks the first image of an .ico file (a 32-bit BMP entry) into straight RGBA rows, top to
// bottom, and writes the C++ source of embeddedWindowIcon(). Returns an error message, empty on success.
std::string writeWindowIconSource(const std::filesystem::path& icoFile, std::ostream& out);

} // namespace kvx::generator
