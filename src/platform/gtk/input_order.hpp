#pragma once

#include "../../lib/key_backlog.hpp"

#include <deque>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace kvx::platform {

struct InputOrderState {
    WebKitWebView* view = nullptr;
    KeyBacklog keys{};
    std::deque<GdkEvent*> held{}; // pointer button events waiting for keys before them, and what came after
    bool replaying = false;
    guint timeout = 0;
    RecentKeys counted{}; // to know a key WebKit hands back to the view
};

// Keeps keys and clicks in the order they were made: a press or release of a pointer button waits
// until the page has taken every key typed before it (see KeyBacklog). The page reports each key
// event it takes through a script message. `state` must outlive the view.
void keepKeysBeforeClicks(WebKitWebView* view, InputOrderState& state);

} // namespace kvx::platform
