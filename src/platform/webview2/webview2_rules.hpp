#pragma once

// What the WebView2 backend decides without Windows or the web view: texts, names and parsing,
// built and tested on every platform. The COM glue in this folder only carries these out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvx::webview2 {

// Where the WebView2 runtime comes from, named in the start-up failure and by the installer.
inline constexpr std::string_view kRuntimeDownloadUrl =
    "https://developer.microsoft.com/microsoft-edge/webview2/";
inline constexpr std::string_view kLoaderFileName = "WebView2Loader.dll";
// The page's channel for "show me the folder of export N" (the GTK backend's message handler name).
inline constexpr std::string_view kOpenFolderChannel = "kvxOpenFolder";

// The one start-up failure line's reason when WebView2Loader.dll cannot be loaded beside the program.
std::string missingLoaderReason(std::uint32_t systemError);

// The reason when the web view's environment or controller cannot be made. The loader answers
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when no runtime is installed.
std::string environmentFailureReason(std::uint32_t hresult);

// The filter of WebResourceRequested for the application's own origin: "kvx://localhost/*".
std::string resourceFilter(std::string_view origin);

// The path of a request for the application's own origin, as lookupResource takes it ("/" for the
// origin itself), without query or fragment; nothing for an address of any other origin.
std::optional<std::string> requestPath(std::string_view uri, std::string_view origin);

// The header block of a served resource (WebView2 takes headers as "Name: value" lines).
std::string responseHeaders(std::string_view contentType, std::string_view contentSecurityPolicy);

// The document-start script wrapped so that it runs in documents of our own origin only (WebView2
// runs such scripts in every document, frames included; the script may hold the key).
std::string ownOriginOnlyScript(std::string_view script, std::string_view origin);

// The page asks to see a saved file's folder by posting its id; WebView2 hands the message over
// as JSON. Only a plain JSON number is an id: anything else finds nothing.
std::optional<double> openFolderRequestId(std::string_view json);

// A document-start script that gives the page the same message channel as on Linux
// (window.webkit.messageHandlers.<channel>.postMessage), carried by chrome.webview.postMessage.
std::string messageChannelScript(std::string_view channel);

// The file name part of the path WebView2 proposes for a download ("C:\\Users\\a\\Downloads\\x.npd").
std::string suggestedDownloadName(std::string_view proposedPath);

// Why a download ended early, from WebView2's interrupt reason (COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON).
std::string interruptReasonText(int reason);

// The web view's data folder for one run, under the user's temporary folder: the program keeps
// nothing, so each run has a fresh one and removes it at exit.
std::string dataFolderName(unsigned long processId, std::uint64_t startTicks);

} // namespace kvx::webview2
