/*
 * Puts a request to close the window before the guard and carries out the step it returns. When
 * the step is askPage, a script goes into the page and a timer starts; the page's message or the
 * timer then feeds the guard again, and a closeNow from either ends in an idle callback that
 * destroys the window. The handlers share one CloseGuardState through a raw pointer, so it must
 * not move or die while they are connected.
 */
#include "close_guard.hpp"

#include <string>

namespace kvx::platform {
namespace {

struct TimerData {
    CloseGuardState* state;
    // Serial of the question this timer was started for, handed back to the guard when time runs
    // out.
    std::uint32_t serial;
};

void closeWindow(CloseGuardState& state) {
    // Set before the destroy, so whatever runs during it sees the close under way and schedules no
    // second one.
    state.closing = true;
    gtk_widget_destroy(state.window);
}

// Outside the view's own signals: destroying the window takes the view with it.
gboolean closeWhenIdle(gpointer data) {
    auto& state = *static_cast<CloseGuardState*>(data);
    // This source ends on return, so its id is forgotten first; the destructor would otherwise
    // remove a source that no longer exists.
    state.pendingClose = 0;
    if (!state.closing)
        closeWindow(state);
    return G_SOURCE_REMOVE;
}

void carryOut(CloseGuardState& state, CloseStep step) {
    // If an answer and a timeout both yield closeNow, only the first adds an idle source.
    if (step == CloseStep::closeNow && state.pendingClose == 0 && !state.closing)
        state.pendingClose = g_idle_add(closeWhenIdle, &state);
}

gboolean onAnswerTimeout(gpointer data) {
    const auto& timer = *static_cast<TimerData*>(data);
    timer.state->answerTimer = 0;
    carryOut(*timer.state, timer.state->guard.onAnswerTimeout(timer.serial));
    return G_SOURCE_REMOVE;
}

bool pageAlive(const CloseGuardState& state) {
    // A null content or a pending message counts as no live page to ask.
    return state.faults == nullptr || (state.faults->content != nullptr && state.faults->pendingMessage == 0);
}

gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
    auto& state = *static_cast<CloseGuardState*>(data);
    if (state.closing)
        return FALSE;
    switch (state.guard.onCloseRequested(pageAlive(state))) {
    case CloseStep::closeNow:
        state.closing = true;
        return FALSE; // GTK's own handler destroys the window
    case CloseStep::askPage: {
        // Read after onCloseRequested, so script and timer carry the same serial. The script's own
        // result is ignored; the answer arrives through onPageMessage.
        const std::string script = closeQuestionScript(state.guard.askedSerial(), state.channel);
        webkit_web_view_evaluate_javascript(state.view, script.c_str(), gssize(script.size()), nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
        // A repeated close request restarts the wait; removing the old source also frees its
        // TimerData.
        if (state.answerTimer != 0)
            g_source_remove(state.answerTimer);
        state.answerTimer =
            g_timeout_add_full(G_PRIORITY_DEFAULT, guint(kPageAnswerTimeout.count()), onAnswerTimeout,
                               new TimerData{&state, state.guard.askedSerial()},
                               [](gpointer timer) { delete static_cast<TimerData*>(timer); });
        // TRUE keeps GTK's default handler from destroying the window while the answer is awaited.
        return TRUE;
    }
    case CloseStep::keepOpen:
        return TRUE;
    }
    return TRUE;
}

void onPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto& state = *static_cast<CloseGuardState*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // The folder opener's ids share the channel; only texts can be close messages.
    if (!jsc_value_is_string(value))
        return;
    gchar* json = jsc_value_to_json(value, 0);
    if (json == nullptr)
        return;
    const auto message = readCloseMessage(json);
    g_free(json);
    if (message)
        carryOut(state, state.guard.onMessage(*message));
}

void onPageLost(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    static_cast<CloseGuardState*>(data)->guard.onPageLost();
}

} // namespace

CloseGuardState::~CloseGuardState() {
    // Both sources hold a raw pointer to this state, so neither may fire after it is gone.
    if (answerTimer != 0)
        g_source_remove(answerTimer);
    if (pendingClose != 0)
        g_source_remove(pendingClose);
}

void askPageBeforeClosing(GtkWidget* window, WebKitWebView* view, const char* channel,
                          const PageFaultRecoveryState& faults, CloseGuardState& state) {
    state.window = window;
    state.view = view;
    state.faults = &faults;
    state.channel = channel;
    g_signal_connect(window, "delete-event", G_CALLBACK(onDeleteEvent), &state);
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    g_signal_connect(content, (std::string("script-message-received::") + channel).c_str(),
                     G_CALLBACK(onPageMessage), &state);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onPageLost), &state);
}

} // namespace kvx::platform
