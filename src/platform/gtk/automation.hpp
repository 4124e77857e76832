#pragma once

#include <array>
#include <string>
#include <webkit2/webkit2.h>

namespace kvx::platform {

struct AutomationState {
    std::string name;
    std::array<unsigned, 3> version; // major, minor, patch
    WebKitWebView* view;
};

// Lets WebKitWebDriver drive the view: the session learns our name and gets our one view.
void allowAutomation(WebKitWebContext* context, AutomationState& state);

} // namespace kvx::platform
