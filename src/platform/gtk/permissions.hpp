#pragma once

#include <string>
#include <webkit2/webkit2.h>

namespace kvx::platform {

struct PermissionState {
    std::string origin; // the application's own origin
};

// Denies every permission the page asks for (location, notifications, camera and microphone,
// pointer lock, storage access, media keys, ...), but for reading the clipboard, which the page
// of the application's own origin gets for "[ Paste Branch ]" (see grantsPermission). WebKit asks
// that only for a read that the writer's gesture started, and only when the clipboard holds what
// another program put there. `state` must outlive the view.
void judgePermissionRequests(WebKitWebView* view, PermissionState& state);

} // namespace kvx::platform
