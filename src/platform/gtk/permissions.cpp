#include "permissions.hpp"

namespace kvx::platform {
namespace {

// Explicit: left unhandled, some requests (pointer lock among them) are allowed by default.
gboolean denyRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
}

} // namespace

void denyPermissionRequests(WebKitWebView* view) {
    g_signal_connect(view, "permission-request", G_CALLBACK(denyRequest), nullptr);
}

} // namespace kvx::platform
