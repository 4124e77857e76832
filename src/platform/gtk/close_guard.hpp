#pragma once

#include "../../lib/close_question.hpp"
#include "page_fault_recovery.hpp"

#include <gtk/gtk.h>
#include <string>
#include <webkit2/webkit2.h>

namespace kvx::platform {

struct CloseGuardState {
    CloseGuard guard;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    const PageFaultRecoveryState* faults = nullptr; // tells whether the page was given up
    std::string channel;                            // the page's message channel
    bool closing = false;
    guint answerTimer = 0;
    guint pendingClose = 0;

    CloseGuardState() = default;
    CloseGuardState(const CloseGuardState&) = delete;
    CloseGuardState& operator=(const CloseGuardState&) = delete;
    ~CloseGuardState();
};

// Before the window closes (the window manager's close, Alt+F4) asks the page, over the channel
// `channel` whose handler is already registered, whether work is at stake; see CloseGuard.
// `state` must outlive the window.
void askPageBeforeClosing(GtkWidget* window, WebKitWebView* view, const char* channel,
                          const PageFaultRecoveryState& faults, CloseGuardState& state);

} // namespace kvx::platform
