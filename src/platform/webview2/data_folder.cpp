/*
 * Makes and removes the per-run folder in which the web view keeps its data. The process id and
 * tick count go into the folder's name, and removal retries while files are still held.
 */
#include "data_folder.hpp"

#include "../../lib/path_text.hpp"
#include "webview2_rules.hpp"

#include <system_error>
#include <windows.h>

namespace kvx::platform::webview2 {

Result<std::filesystem::path> makeDataFolder() {
    std::error_code error;
    const auto temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return Failure{"no temporary folder for the web view's data: " + error.message()};
    const auto folder =
        temporary / pathFromUtf8(kvx::webview2::dataFolderName(GetCurrentProcessId(), GetTickCount64()));
    // create_directory returns false without an error when the folder exists, so a folder left by
    // another run is refused, not reused.
    if (!std::filesystem::create_directory(folder, error))
        return Failure{"cannot create the web view's data folder " + utf8FromPath(folder) +
                       (error ? ": " + error.message() : std::string(": it exists"))};
    return folder;
}

void removeDataFolder(const std::filesystem::path& folder) {
    // The browser processes end shortly after the controller is closed; until then they hold files.
    for (int attempt = 0; attempt < 40; ++attempt) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        if (!error && !std::filesystem::exists(folder, error))
            return;
        // 40 tries, 50 ms apart, give up after about two seconds and leave the folder behind
        // without a report.
        Sleep(50);
    }
}

} // namespace kvx::platform::webview2
