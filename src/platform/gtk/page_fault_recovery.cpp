#include "page_fault_recovery.hpp"

#include <cstdio>

namespace kvx::platform {
namespace {

// Runs outside the view's own signal, since it destroys the view.
gboolean showMessageInstead(gpointer data) {
    auto& state = *static_cast<PageFaultRecoveryState*>(data);
    state.pendingMessage = 0;
    // Destroying the content takes the view and the scanlines with it, so no timer is left running.
    gtk_container_remove(GTK_CONTAINER(state.window), state.content);
    state.content = nullptr;
    GtkWidget* message = gtk_label_new(std::string(pageFaultMessage()).c_str());
    gtk_label_set_line_wrap(GTK_LABEL(message), TRUE);
    gtk_label_set_justify(GTK_LABEL(message), GTK_JUSTIFY_CENTER);
    gtk_label_set_max_width_chars(GTK_LABEL(message), 60);
    gtk_widget_set_margin_start(message, 24);
    gtk_widget_set_margin_end(message, 24);
    gtk_container_add(GTK_CONTAINER(state.window), message);
    gtk_widget_show(message);
    return G_SOURCE_REMOVE;
}

void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
    // Ended on purpose by the program itself: not a fault.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        return;
    auto& state = *static_cast<PageFaultRecoveryState*>(data);
    const PageFaultKind kind = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                                   ? PageFaultKind::exceededMemoryLimit
                                   : PageFaultKind::crashed;
    const PageFaultAnswer answer = state.policy.onFault(PageFaultPolicy::Clock::now());
    std::fprintf(stderr, "%s\n", pageFaultLogLine(state.programName, kind, answer).c_str());
    // The guard refuses every reload but the host's own.
    if (answer == PageFaultAnswer::reload)
        reloadAsHost(view, *state.guard);
    else if (state.content != nullptr && state.pendingMessage == 0)
        state.pendingMessage = g_idle_add(showMessageInstead, &state);
}

} // namespace

PageFaultRecoveryState::~PageFaultRecoveryState() {
    if (pendingMessage != 0)
        g_source_remove(pendingMessage);
}

void reloadAfterPageFaults(GtkWindow* window, GtkWidget* content, WebKitWebView* view,
                           NavigationGuardState& guard, PageFaultRecoveryState& state) {
    state.window = window;
    state.content = content;
    state.guard = &guard;
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), &state);
}

} // namespace kvx::platform
