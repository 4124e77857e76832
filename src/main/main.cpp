#include "../lib/default_startup.hpp"

#include <cstring>

#ifdef KVX_AUTOMATION
// Test builds only: "--automation" lets WebKitWebDriver drive the window.
int main(int argc, char** argv) {
    kvx::LaunchOptions options;
    for (int i = 1; i < argc; ++i)
        options.automation = options.automation || std::strcmp(argv[i], "--automation") == 0;
    kvx::runApplication(kvx::defaultStartup(options));
    return 0;
}
#else
int main() {
    kvx::runApplication();
    return 0;
}
#endif
