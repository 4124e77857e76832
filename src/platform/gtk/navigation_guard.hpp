#pragma once

#include <string>
#include <webkit2/webkit2.h>

namespace kvx::platform {

struct NavigationGuardState {
    std::string origin;
};

// Keeps the view on the application's origin: navigations elsewhere (a dropped file included) are
// refused, data: and blob: links become downloads, and no new window ever opens. `state` must
// outlive the view.
void guardNavigation(WebKitWebView* view, NavigationGuardState& state);

} // namespace kvx::platform
