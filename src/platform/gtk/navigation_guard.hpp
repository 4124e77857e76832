#pragma once

#include <string>
#include <webkit2/webkit2.h>

namespace kvx::platform {

struct NavigationGuardState {
    std::string origin;
    bool hostLoadPending = false; // set by reloadAsHost, taken by the next navigation decision
};

// Keeps the view on the application's origin: navigations elsewhere (a dropped file included) are
// refused, data: and blob: links become downloads, and no new window ever opens. Nothing but the
// host reloads the page or steps through its history. `state` must outlive the view.
void guardNavigation(WebKitWebView* view, NavigationGuardState& state);

// Reloads the page as the host's own load (after its process died, say): the guard lets the
// next navigation through as the host's, where a reload from anywhere else is refused.
void reloadAsHost(WebKitWebView* view, NavigationGuardState& state);

} // namespace kvx::platform
