#pragma once

#include "../../lib/result.hpp"

#include <filesystem>

namespace kvx::platform::webview2 {

// WebView2 needs a writable data folder; the program keeps nothing, so each run makes a fresh one
// under the user's temporary folder and removes it at exit.
Result<std::filesystem::path> makeDataFolder();

// Removes the folder, waiting a little for the web view's processes to let go of their files.
void removeDataFolder(const std::filesystem::path& folder);

} // namespace kvx::platform::webview2
