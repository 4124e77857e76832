/*
 * Connects a WebDriver session to the existing view in two steps: the context reports a new
 * session, and that session then asks for a view. Both handlers receive the same AutomationState
 * by pointer, so it must outlive them.
 */
#include "automation.hpp"

namespace kvx::platform {
namespace {

WebKitWebView* handOverView(WebKitAutomationSession*, gpointer data) {
    // The view is read only now, so it must be set before a session asks for it.
    return static_cast<AutomationState*>(data)->view;
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    const auto& state = *static_cast<const AutomationState*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, state.name.c_str());
    webkit_application_info_set_version(info, state.version[0], state.version[1], state.version[2]);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(handOverView), data);
}

} // namespace

void allowAutomation(WebKitWebContext* context, AutomationState& state) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), &state);
}

} // namespace kvx::platform
