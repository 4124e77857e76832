#pragma once

#include "result.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace kvx {

// Where downloads go: the user's XDG download folder when one is configured, else ~/Downloads,
// as browsers do. Either argument may be null or empty.
std::filesystem::path downloadFolder(const char* xdgDownloadFolder, const char* home);

// Which names a file system refuses or treats specially.
enum class FileNameRules {
    posix,   // only "/" and NUL are taken
    windows, // also \ : * ? " < > |, trailing dots and blanks, and device names such as "con.txt"
};

#ifdef _WIN32
inline constexpr FileNameRules kHostFileNameRules = FileNameRules::windows;
#else
inline constexpr FileNameRules kHostFileNameRules = FileNameRules::posix;
#endif

// The page's suggested name made safe to use as one file name inside the download folder.
std::string downloadFileName(std::string_view suggested, FileNameRules rules = kHostFileNameRules);

// The name to try when `name` is taken, browser style: "dialogue.npd" -> "dialogue (2).npd".
std::string numberedFileName(std::string_view name, unsigned number);

// Creates the folder if needed and claims the first free name of "name", "name (1)", "name (2)"...
// by creating it empty, so two downloads at once never pick the same file and nothing existing is
// ever replaced (an exclusive create: on Windows CreateFileW with CREATE_NEW, as the C runtime's
// fopen there ignores "x" and would empty an earlier export). The caller writes the download into
// the returned path. `suggested` and every text of a failure are UTF-8.
Result<std::filesystem::path> claimDownloadFile(const std::filesystem::path& folder,
                                                std::string_view suggested);

} // namespace kvx
