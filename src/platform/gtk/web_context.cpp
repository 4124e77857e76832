#include "web_context.hpp"

namespace kvx::platform {

WebKitWebContext* newPrivateWebContext(bool remoteInspection) {
    if (!remoteInspection) {
        // Either variable opens the web inspector to anyone on that port, developer extras or not.
        g_unsetenv("WEBKIT_INSPECTOR_SERVER");
        g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
    }
    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    // The page shows text from files anyone can send: should a script ever get in, its process
    // sees neither the user's files nor the session bus. Off by default in this API version.
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    return context;
}

} // namespace kvx::platform
