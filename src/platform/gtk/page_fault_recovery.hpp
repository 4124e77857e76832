#pragma once

#include "../../lib/page_fault_policy.hpp"
#include "navigation_guard.hpp"

#include <gtk/gtk.h>
#include <string>
#include <webkit2/webkit2.h>

namespace kvx::platform {

struct PageFaultRecoveryState {
    std::string programName; // starts the lines on the standard error stream
    PageFaultPolicy policy;
    GtkWindow* window = nullptr;
    GtkWidget* content = nullptr;          // the window's child that holds the view
    NavigationGuardState* guard = nullptr; // lets the host's own reload through
    guint pendingMessage = 0;

    PageFaultRecoveryState() = default;
    PageFaultRecoveryState(const PageFaultRecoveryState&) = delete;
    PageFaultRecoveryState& operator=(const PageFaultRecoveryState&) = delete;
    ~PageFaultRecoveryState();
};

// When the page's process ends unexpectedly (a crash, or the engine's memory limit), loads the page
// again in `view` at once; when the policy gives up, replaces `content` (which holds the view) in
// `window` by a plain message, so nothing keeps running. `state` must outlive the window.
void reloadAfterPageFaults(GtkWindow* window, GtkWidget* content, WebKitWebView* view,
                           NavigationGuardState& guard, PageFaultRecoveryState& state);

} // namespace kvx::platform
