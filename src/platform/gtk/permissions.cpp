#include "permissions.hpp"

namespace kvx::platform {
namespace {

// Explicit: left unhandled, some requests (pointer lock among them) are allowed by default.
gboolean denyRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
}

gboolean answerDenied(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer) {
    webkit_permission_state_query_finish(query, WEBKIT_PERMISSION_STATE_DENIED);
    return TRUE;
}

// Pages may read Notification.permission without ever asking: it says "denied" from the start.
void refuseNotifications(WebKitWebContext* context, gpointer data) {
    const auto& state = *static_cast<const PermissionsState*>(data);
    WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(state.origin.c_str());
    GList* disallowed = g_list_append(nullptr, origin);
    webkit_web_context_initialize_notification_permissions(context, nullptr, disallowed);
    g_list_free(disallowed);
    webkit_security_origin_unref(origin);
}

} // namespace

void denyAllPermissions(WebKitWebContext* context, WebKitWebView* view, PermissionsState& state) {
    g_signal_connect(context, "initialize-notification-permissions", G_CALLBACK(refuseNotifications), &state);
    g_signal_connect(view, "permission-request", G_CALLBACK(denyRequest), nullptr);
    g_signal_connect(view, "query-permission-state", G_CALLBACK(answerDenied), nullptr);
}

} // namespace kvx::platform
