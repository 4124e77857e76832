#pragma once

#include "run_application.hpp"

namespace kvx {

struct LaunchOptions {
    bool automation = false; // only builds with KVX_AUTOMATION offer it
};

// The real start-up: the context on its 8 MiB thread, then the window "main" on the web-view backend.
Startup defaultStartup(LaunchOptions options = {});

} // namespace kvx
