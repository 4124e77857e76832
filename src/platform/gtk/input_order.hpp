#pragma once

#include "../../lib/key_backlog.hpp"

#include <array>
#include <cstddef>
#include <deque>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace kvx::platform {

struct KeySeen {
    GdkEventType type = GDK_NOTHING;
    guint32 time = 0;
    guint16 code = 0;
};

struct InputOrderState {
    WebKitWebView* view = nullptr;
    KeyBacklog keys{};
    std::deque<GdkEvent*> held{}; // pointer button events waiting for keys before them, and what came after
    bool replaying = false;
    guint timeout = 0;
    // The key events counted last: WebKit hands a key the page left alone back to the view (a
    // moment later, after other keys perhaps), and that one is neither counted again nor held.
    std::array<KeySeen, 32> seen{};
    std::size_t nextSeen = 0;
};

// Keeps keys and clicks in the order they were made: a press or release of a pointer button waits
// until the page has taken every key typed before it (see KeyBacklog). The page reports each key
// event it takes through a script message. `state` must outlive the view.
void keepKeysBeforeClicks(WebKitWebView* view, InputOrderState& state);

} // namespace kvx::platform
