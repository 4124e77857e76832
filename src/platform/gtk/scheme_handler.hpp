#pragma once

#include "../web_window.hpp"

#include <webkit2/webkit2.h>

namespace kvx::platform {

struct SchemeHandlerState {
    std::string origin;
    SchemeHandler serve;
    std::string contentSecurityPolicy; // sent with every response
};

// Serves the application's origin from `state.serve`. `state` must outlive the context's use.
void registerAppScheme(WebKitWebContext* context, const std::string& scheme, SchemeHandlerState& state);

} // namespace kvx::platform
