#pragma once

#include "../../lib/close_question.hpp"
#include "../web_window.hpp"
#include "com_callback.hpp"

#include <WebView2.h>
#include <windows.h>

namespace kvx::platform::webview2 {

struct CloseGuardState {
    CloseGuard guard;
    HWND window = nullptr;
    ComPtr<ICoreWebView2> view;
    std::uint32_t timedSerial = 0; // the question kCloseAnswerTimer waits for
};

// Hears the page's close messages (on the export notice's channel) and notes a page process that
// ended; see CloseGuard. `state` must outlive the view.
HRESULT hearCloseAnswers(ICoreWebView2* view, CloseGuardState& state, const WebWindowSpec& spec);

// WM_CLOSE: true closes the window now; false keeps it (the page was asked, or is asking the writer).
bool onCloseRequested(CloseGuardState& state, bool pageAlive);

// kCloseAnswerTimer ran out.
void onCloseAnswerTimedOut(CloseGuardState& state);

} // namespace kvx::platform::webview2
