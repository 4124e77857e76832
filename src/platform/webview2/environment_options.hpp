#pragma once

#include "com_callback.hpp"

#include <WebView2.h>
#include <string>

namespace kvx::platform::webview2 {

// The options of the web view's environment: the SDK's target runtime version and our custom
// scheme, registered as secure with its own origin allowed to reach it. WebView2 serves a custom
// scheme only when it is registered before the environment is made.
ComPtr<ICoreWebView2EnvironmentOptions> environmentOptions(const std::wstring& scheme,
                                                           const std::wstring& origin);

} // namespace kvx::platform::webview2
