#pragma once

#include <string>
#include <webkit2/webkit2.h>

namespace kvx::platform {

struct PermissionsState {
    std::string origin;
};

// Denies every permission the page can ask for (location, notifications, camera and microphone,
// clipboard, pointer lock, storage access, media keys, ...) and answers "denied" when it only asks
// what it would get. The product needs none of them. `state` must outlive the context and view.
void denyAllPermissions(WebKitWebContext* context, WebKitWebView* view, PermissionsState& state);

} // namespace kvx::platform
