#pragma once

#include <webkit2/webkit2.h>

namespace kvx::platform {

// A web context that keeps nothing on disk (no cache, cookies, storage, HSTS list or media keys:
// the program carries nothing over from one run to the next) and runs its web processes in the
// engine's bubblewrap sandbox. Without `remoteInspection` the page cannot be inspected from
// outside either (WebKitWebDriver drives a view through that channel). Must be made before any
// web view; the caller owns the reference.
WebKitWebContext* newPrivateWebContext(bool remoteInspection);

} // namespace kvx::platform
