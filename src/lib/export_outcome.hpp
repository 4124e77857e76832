#pragma once

#include <string>
#include <string_view>

namespace kvx {

// The DOM event on `window` that tells the page how an export ended.
inline constexpr std::string_view kExportOutcomeEvent = "kvx-export";

struct SavedExport {
    unsigned id; // what the page sends back to have the folder opened
    std::string fileName;
    std::string folder;
};

struct FailedExport {
    std::string message; // shown to the writer as it is
};

// JavaScript that dispatches the outcome to the page. Names and folders come from the file
// system, so every string goes in as a script-safe JSON literal.
std::string exportOutcomeScript(const SavedExport& saved);
std::string exportOutcomeScript(const FailedExport& failed);

// "Export failed: " and what went wrong, e.g. "cannot create /x/dialogue.npd: Permission denied".
std::string exportFailedMessage(std::string_view reason);

// Why writing a claimed file failed. The engine's error text does not say why ("Cannot write
// destination file."), so a disk found full afterwards is named instead.
std::string cannotWriteReason(std::string_view path, std::string_view engineMessage, bool diskFull);

// The writer asked to see a saved file's folder and the desktop could not show it.
std::string cannotOpenFolderMessage(std::string_view folder, std::string_view desktopMessage);

} // namespace kvx
