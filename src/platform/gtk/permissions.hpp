#pragma once

#include <webkit2/webkit2.h>

namespace kvx::platform {

// Denies every permission the page asks for (location, notifications, camera and microphone,
// clipboard, pointer lock, storage access, media keys, ...). The product needs none of them.
void denyPermissionRequests(WebKitWebView* view);

} // namespace kvx::platform
