#pragma once

// The pieces of the web view's set-up, each a handler or two on the view. The decisions are made
// by the platform-free rules (navigation_policy, download_target, webview2_rules).

#include "../../lib/page_fault_policy.hpp"
#include "../../lib/saved_exports.hpp"
#include "../web_window.hpp"
#include "com_callback.hpp"

#include <WebView2.h>
#include <filesystem>
#include <string>
#include <windows.h>

namespace kvx::platform::webview2 {

// Answers every request of the application's origin from `spec.serve`, with the content type and
// the content-security-policy header; anything else of that origin gets 404.
HRESULT serveAppScheme(ICoreWebView2* view, ICoreWebView2Environment* environment, const WebWindowSpec& spec);

// Navigations that leave the origin are cancelled, new windows open nothing, permissions are denied.
HRESULT guardNavigation(ICoreWebView2* view, const WebWindowSpec& spec);

struct DownloadsState {
    ComPtr<ICoreWebView2> view;
    std::filesystem::path folder; // the user's Downloads known folder
    SavedExports saved;
};

// Saves downloads into the Downloads folder without asking and without replacing a file; the page
// hears how each ended (the "kvx-export" event) and may ask to see a saved file's folder.
HRESULT saveDownloadsToDownloadFolder(ICoreWebView2* view, DownloadsState& state, const WebWindowSpec& spec);

struct PageFaultRecoveryState {
    std::string programName; // starts the lines on the standard error stream
    PageFaultPolicy policy;
    HWND window = nullptr; // told kPageGaveUpMessage once the policy gives up
    bool gaveUp = false;
};

// When the page's process exits or stops answering, loads the page again in `view` at once (the
// page brings its dialogue back from its session storage, which the browser process keeps); when
// the shared policy gives up, posts kPageGaveUpMessage to `state.window`, whose owner puts the plain
// message in place of the view. `state` must outlive the view.
HRESULT reloadAfterPageFaults(ICoreWebView2* view, PageFaultRecoveryState& state);

} // namespace kvx::platform::webview2
