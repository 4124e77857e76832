#include "permissions.hpp"

#include "../../lib/permission_policy.hpp"

namespace kvx::platform {
namespace {

// Explicit: left unhandled, some requests (pointer lock among them) are allowed by default.
gboolean judgeRequest(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
    const auto& state = *static_cast<const PermissionState*>(data);
    const PermissionKind kind = WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)
                                    ? PermissionKind::clipboardRead
                                    : PermissionKind::other;
    const gchar* uri = webkit_web_view_get_uri(view);
    // WebKit raises the clipboard request only for a read the writer's gesture started.
    if (grantsPermission(kind, uri != nullptr ? uri : "", state.origin, true))
        webkit_permission_request_allow(request);
    else
        webkit_permission_request_deny(request);
    return TRUE;
}

} // namespace

void judgePermissionRequests(WebKitWebView* view, PermissionState& state) {
    g_signal_connect(view, "permission-request", G_CALLBACK(judgeRequest), &state);
}

} // namespace kvx::platform
