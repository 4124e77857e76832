#pragma once

#include "result.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace kvx {

// Where downloads go: the user's XDG download folder when one is configured, else ~/Downloads,
// as browsers do. Either argument may be null or empty.
std::filesystem::path downloadFolder(const char* xdgDownloadFolder, const char* home);

// The page's suggested name made safe to use as one file name inside the download folder.
std::string downloadFileName(std::string_view suggested);

// The name to try when `name` is taken, browser style: "dialogue.npd" -> "dialogue (2).npd".
std::string numberedFileName(std::string_view name, unsigned number);

// Creates the folder if needed and claims the first free name of "name", "name (1)", "name (2)"...
// by creating it empty, so two downloads at once never pick the same file and nothing existing is
// ever replaced. The caller writes the download into the returned path.
Result<std::filesystem::path> claimDownloadFile(const std::filesystem::path& folder,
                                                std::string_view suggested);

} // namespace kvx
