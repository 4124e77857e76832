/*
 * Checks the embedded resources and icon, then fills in the context that describes the application
 * and its one window. The checks run in order and the first that fails gives the message, so no
 * partly built context is returned. The overload without arguments feeds the embedded data into
 * the one that checks.
 */
#include "app_context.hpp"

namespace kvx {

std::string SemanticVersion::toString() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// The context stores only the address of the table, so the table must outlive it.
Result<AppContext> buildAppContext(const ResourceTable& resources, WindowIcon windowIcon) {
    if (!resources.isSorted())
        return Failure{"the resource table is not sorted by key"};
    if (resources.find("/index.html") == nullptr)
        return Failure{"the resource table has no /index.html"};
    // Four bytes a pixel make 4096 bytes in all.
    if (windowIcon.width != 32 || windowIcon.height != 32 || windowIcon.rgba.size() != 32 * 32 * 4)
        return Failure{"the window icon is not a 32 x 32 RGBA image"};

    return AppContext{
        .productName = "kvx-novaro",
        .identifier = KVX_IDENTIFIER,
        .version = {KVX_VERSION_MAJOR, KVX_VERSION_MINOR, KVX_VERSION_PATCH},
        .mainWindow =
            {
                .label = "main",
                .page = "index.html",
                .title = "Cinderwake Dialogue Creator",
                .innerWidth = 800.0,
                .innerHeight = 600.0,
            },
        .bundleIcons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                        "icons/icon.ico"},
        .windowIcon = windowIcon,
        .resources = &resources,
    };
}

Result<AppContext> buildAppContext() {
    return buildAppContext(embeddedResources(), embeddedWindowIcon());
}

} // namespace kvx
