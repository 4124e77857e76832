/*
 * Words the result of an export for the page and for the user. Both script builders write a JSON
 * object and pass it to one helper, which wraps it in a DOM event. The other functions compose
 * plain messages and escape nothing; escaping happens when a message enters a script.
 */
#include "export_outcome.hpp"

#include "page_config_script.hpp"

namespace kvx {
namespace {

// The detail is inserted as code, so callers must escape its strings first.
std::string dispatchScript(const std::string& detail) {
    return "window.dispatchEvent(new CustomEvent(" + toScriptSafeJsonString(kExportOutcomeEvent) +
           ", {detail: " + detail + "}));";
}

} // namespace

std::string exportOutcomeScript(const SavedExport& saved) {
    // The id goes in as a bare number, the names as quoted literals.
    return dispatchScript("{\"ok\": true, \"id\": " + std::to_string(saved.id) +
                          ", \"fileName\": " + toScriptSafeJsonString(saved.fileName) +
                          ", \"folder\": " + toScriptSafeJsonString(saved.folder) + "}");
}

std::string exportOutcomeScript(const FailedExport& failed) {
    return dispatchScript("{\"ok\": false, \"message\": " + toScriptSafeJsonString(failed.message) + "}");
}

std::string exportFailedMessage(std::string_view reason) {
    return "Export failed: " + std::string(reason);
}

std::string cannotWriteReason(std::string_view path, std::string_view engineMessage, bool diskFull) {
    std::string reason = "cannot write to " + std::string(path);
    // A full disk hides the engine's text; with neither, the reason ends after the path.
    if (diskFull)
        reason += " (the disk is full)";
    else if (!engineMessage.empty())
        reason += " (" + std::string(engineMessage) + ")";
    return reason;
}

std::string cannotOpenFolderMessage(std::string_view folder, std::string_view desktopMessage) {
    std::string message = "Cannot open the folder " + std::string(folder);
    if (!desktopMessage.empty())
        message += ": " + std::string(desktopMessage);
    return message;
}

} // namespace kvx
