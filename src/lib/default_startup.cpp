/*
 * Wires the parts of the application into a start-up. The Startup holds three steps: a way to run
 * a job on the context thread, the building of the context, and the running of the window. The
 * last turns the finished context into a window specification, whose callback answers page
 * requests from the resource table. Launch options travel along by value.
 */
#include "default_startup.hpp"

#include "../platform/web_window.hpp"
#include "content_security_policy.hpp"
#include "context_thread.hpp"
#include "lookup_resource.hpp"
#include "page_config_script.hpp"

#include <cstdlib>

namespace kvx {
namespace {

constexpr const char* kScheme = "kvx";
// Must begin with the scheme above, as the start address is built from it.
constexpr const char* kAppOrigin = "kvx://localhost";

#ifdef KVX_DEV_SERVER
// Development build: the page comes from Vite's dev server (npm run dev).
constexpr const char* kPageOrigin = "http://localhost:5173";
std::string startUrl(const WindowSettings&) {
    return std::string(kPageOrigin) + "/";
}
#else
constexpr const char* kPageOrigin = kAppOrigin;
std::string startUrl(const WindowSettings& window) {
    return std::string(kAppOrigin) + "/" + window.page;
}
#endif

std::string apiKeyFromEnvironment() {
    const char* key = std::getenv("API_KEY");
    // A std::string cannot be made from null, so an unset variable becomes an empty key.
    return key != nullptr ? key : "";
}

platform::WebWindowSpec mainWindowSpec(const AppContext& context, LaunchOptions options) {
    const WindowSettings& window = context.mainWindow;
    // Copied out so that the callback holds the table's address and not a reference to the
    // context; the table must live as long as the callback.
    const ResourceTable* resources = context.resources;
    return {
        .programName = context.productName,
        .programVersion = {context.version.major, context.version.minor, context.version.patch},
        .title = window.title,
        .innerWidth = int(window.innerWidth),
        .innerHeight = int(window.innerHeight),
        .resizable = window.resizable,
        .iconWidth = context.windowIcon.width,
        .iconHeight = context.windowIcon.height,
        .iconRgba = context.windowIcon.rgba,
        .scheme = kScheme,
        .origin = kPageOrigin,
        .startUrl = startUrl(window),
        .serve = [resources](std::string_view path) -> std::optional<platform::SchemeResponse> {
            auto found = lookupResource(*resources, path);
            // An unknown path yields no response, leaving the answer to the backend.
            if (!found)
                return std::nullopt;
            return platform::SchemeResponse{std::move(found->bytes), std::move(found->contentType)};
        },
        .contentSecurityPolicy = contentSecurityPolicy(),
        .documentStartScript = pageConfigScript(apiKeyFromEnvironment()),
        .acceptedFilesName = "Dialogue scripts (.npd) and text files",
        .acceptedFilePatterns = {"*.npd"},
        .automation = options.automation,
    };
}

} // namespace

// The options are captured by value because the window step runs after this call has returned.
Startup defaultStartup(LaunchOptions options) {
    return {
        .runOnContextThread = runOnContextThread,
        .buildContext = [] { return buildAppContext(); },
        .runWindow =
            [options](const AppContext& context) {
                return platform::runWebWindow(mainWindowSpec(context, options));
            },
    };
}

void runApplication() {
    runApplication(defaultStartup());
}

} // namespace kvx
