#include "input_order.hpp"

#include <string>

namespace kvx::platform {
namespace {

constexpr const char* kKeyTakenMessage = "kvxKeyTaken";

// Runs before the page's own scripts, so no listener of the page can keep a key from it.
constexpr const char* kKeyTakenScript = R"((() => {
  const taken = () => window.webkit.messageHandlers.kvxKeyTaken.postMessage(0);
  window.addEventListener('keydown', taken, true);
  window.addEventListener('keyup', taken, true);
})();)";

gboolean onWaitedTooLong(gpointer data);

bool isButtonEvent(const GdkEvent* event) {
    return event->type == GDK_BUTTON_PRESS || event->type == GDK_2BUTTON_PRESS ||
           event->type == GDK_3BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE;
}

// Lets the held events through in their order, until a pointer event meets keys still on their
// way to the page (the keys let through here among them). `force` lets everything through.
void releaseHeld(InputOrderState& state, bool force) {
    state.replaying = true;
    while (!state.held.empty()) {
        GdkEvent* event = state.held.front();
        if (!force && isButtonEvent(event) && !state.keys.keysArrived())
            break;
        state.held.pop_front();
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    state.replaying = false;
    if (state.held.empty() && state.timeout != 0) {
        g_source_remove(state.timeout);
        state.timeout = 0;
    } else if (!state.held.empty() && state.timeout == 0) {
        state.timeout = g_timeout_add(kLongestPointerWaitMs, onWaitedTooLong, &state);
    }
}

void hold(InputOrderState& state, const GdkEvent* event) {
    state.held.push_back(gdk_event_copy(event));
    if (state.timeout == 0)
        state.timeout = g_timeout_add(kLongestPointerWaitMs, onWaitedTooLong, &state);
}

KeyStroke strokeOf(const GdkEventKey* event) {
    return KeyStroke{event->type, event->time, event->hardware_keycode};
}

gboolean onKeyEvent(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto& state = *static_cast<InputOrderState*>(data);
    // A key WebKit hands back is on its way out of the view, not to the page: let it go.
    if (state.counted.contains(strokeOf(event)))
        return FALSE;
    // Keys typed after a held click wait behind it, so the page gets both in the order made.
    if (!state.replaying && !state.held.empty()) {
        hold(state, reinterpret_cast<GdkEvent*>(event));
        return TRUE;
    }
    state.keys.keyPassedOn();
    state.counted.add(strokeOf(event));
    return FALSE;
}

gboolean onWaitedTooLong(gpointer data) {
    auto& state = *static_cast<InputOrderState*>(data);
    state.timeout = 0;
    state.keys.forget();
    releaseHeld(state, true);
    return G_SOURCE_REMOVE;
}

gboolean onButtonEvent(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto& state = *static_cast<InputOrderState*>(data);
    if (state.replaying || !state.keys.mustWait(!state.held.empty()))
        return FALSE;
    hold(state, reinterpret_cast<GdkEvent*>(event));
    return TRUE;
}

void onKeyTaken(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
    auto& state = *static_cast<InputOrderState*>(data);
    state.keys.keyTaken();
    if (state.keys.keysArrived() && !state.held.empty())
        releaseHeld(state, false);
}

void onPageGone(InputOrderState& state) {
    state.keys.forget();
    releaseHeld(state, true);
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent loadEvent, gpointer data) {
    if (loadEvent == WEBKIT_LOAD_STARTED)
        onPageGone(*static_cast<InputOrderState*>(data));
}

void onProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    onPageGone(*static_cast<InputOrderState*>(data));
}

} // namespace

void keepKeysBeforeClicks(WebKitWebView* view, InputOrderState& state) {
    state.view = view;
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    // Connected before registering, so that no message can come before its handler.
    g_signal_connect(content, (std::string("script-message-received::") + kKeyTakenMessage).c_str(),
                     G_CALLBACK(onKeyTaken), &state);
    webkit_user_content_manager_register_script_message_handler(content, kKeyTakenMessage);
    WebKitUserScript* script =
        webkit_user_script_new(kKeyTakenScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    // Before WebKit's own handlers, which pass the events on to the page.
    g_signal_connect(view, "key-press-event", G_CALLBACK(onKeyEvent), &state);
    g_signal_connect(view, "key-release-event", G_CALLBACK(onKeyEvent), &state);
    g_signal_connect(view, "button-press-event", G_CALLBACK(onButtonEvent), &state);
    g_signal_connect(view, "button-release-event", G_CALLBACK(onButtonEvent), &state);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), &state);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onProcessTerminated), &state);
}

} // namespace kvx::platform
