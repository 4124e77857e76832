/*
 * Builds the texts, scripts and names the web view's set-up needs and parses what the view hands
 * back. The functions keep no state and call nothing of Windows, so each result depends on the
 * arguments alone. Input that does not fit gives an empty optional or a general text.
 */
#include "webview2_rules.hpp"

#include "navigation_policy.hpp"
#include "page_config_script.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kvx::webview2 {
namespace {

std::string hex32(std::uint32_t value) {
    // Eleven characters hold "0x", eight digits and the closing zero, as in "0x80070002".
    std::array<char, 11> text{};
    std::snprintf(text.data(), text.size(), "0x%08X", value);
    return text.data();
}

} // namespace

std::string missingLoaderReason(std::uint32_t systemError) {
    return std::string(kLoaderFileName) + " cannot be loaded from the program's folder (system error " +
           std::to_string(systemError) + "); reinstall the program";
}

std::string environmentFailureReason(std::uint32_t hresult) {
    constexpr std::uint32_t kFileNotFound = 0x80070002;
    if (hresult == kFileNotFound)
        return "the Microsoft Edge WebView2 Runtime is not installed; get it from " +
               std::string(kRuntimeDownloadUrl);
    return "cannot create the WebView2 web view (error " + hex32(hresult) + ")";
}

std::string resourceFilter(std::string_view origin) {
    return std::string(origin) + "/*";
}

std::optional<std::string> requestPath(std::string_view uri, std::string_view origin) {
    if (judgeNavigation(uri, origin) != NavigationVerdict::allow)
        return std::nullopt;
    std::string_view rest = uri.substr(origin.size());
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty())
        return "/";
    return std::string(rest);
}

std::string responseHeaders(std::string_view contentType, std::string_view contentSecurityPolicy) {
    return "Content-Type: " + std::string(contentType) +
           "\r\nContent-Security-Policy: " + std::string(contentSecurityPolicy);
}

std::string ownOriginOnlyScript(std::string_view script, std::string_view origin) {
    // The origin goes in as a quoted JSON string, so its characters cannot break the script. The
    // line break before the closing brace keeps a script that ends in a "//" comment from
    // swallowing the brace.
    return "if (globalThis.location && globalThis.location.origin === " + toScriptSafeJsonString(origin) +
           ") {\n" + std::string(script) + "\n}";
}

std::optional<double> openFolderRequestId(std::string_view json) {
    // JSON numbers only: no blanks, no "+", no hex; from_chars reads the rest of the grammar.
    if (json.empty() || json.find_first_not_of("-0123456789.eE+") != std::string_view::npos || json[0] == '+')
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(json.data(), json.data() + json.size(), value);
    // The whole text must be used up: "1-2" stops after the 1 and is refused. "1e999" is out of
    // range and is refused too.
    if (error != std::errc() || end != json.data() + json.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string messageChannelScript(std::string_view channel) {
    const std::string name = toScriptSafeJsonString(channel);
    // The handler is stored under a computed key, so the channel need not be a valid identifier.
    // The property is neither writable nor configurable and its objects are frozen, so page code
    // cannot replace the channel later.
    return "(() => {\n"
           "  const view = globalThis.chrome && globalThis.chrome.webview;\n"
           "  if (!view) return;\n"
           "  const handlers = {};\n"
           "  handlers[" +
           name +
           "] = Object.freeze({ postMessage: (message) => view.postMessage(message) });\n"
           "  Object.defineProperty(globalThis, 'webkit', { value: Object.freeze({ messageHandlers: "
           "Object.freeze(handlers) }) });\n"
           "})();";
}

std::string suggestedDownloadName(std::string_view proposedPath) {
    // Both separators count, and a path without one is returned whole. A path that ends in a
    // separator gives an empty name.
    const auto slash = proposedPath.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? proposedPath : proposedPath.substr(slash + 1));
}

std::string interruptReasonText(int reason) {
    // The numbers of COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON (checked against the SDK's header
    // where the backend is built).
    switch (reason) {
    case 1:
        return "the file could not be written";
    case 2:
        return "access denied";
    case 3:
        return "the disk is full";
    case 4:
        return "the path is too long";
    case 5:
        return "the file is too large for the disk";
    case 6:
    case 9:
        return "the system's security check refused the file";
    case 8:
        return "blocked by policy";
    case 26:
        return "cancelled";
    case 27:
        return "the program was closing";
    default:
        return "the web view stopped the download (reason " + std::to_string(reason) + ")";
    }
}

std::string dataFolderName(unsigned long processId, std::uint64_t startTicks) {
    // Windows reuses process ids, so the start ticks tell two runs with the same id apart: 4120
    // and 987 give "kvx-novaro-webview-4120-987".
    return "kvx-novaro-webview-" + std::to_string(processId) + "-" + std::to_string(startTicks);
}

} // namespace kvx::webview2
