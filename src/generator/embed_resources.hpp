#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace kvx::generator {

// Compresses every file under `distDir` (Brotli, quality 11, 22-bit window) and writes the C++
// source of the sorted ResourceTable. Returns an error message, empty on success.
std::string writeResourceTableSource(const std::filesystem::path& distDir, std::ostream& out);

} // namespace kvx::generator
