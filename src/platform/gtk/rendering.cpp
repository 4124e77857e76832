/*
 * Fits rendering to the machine: looks for a GPU render node, turns off accelerated compositing
 * without one, and disables Mesa's shader cache through the environment.
 */
#include "rendering.hpp"

#include <filesystem>
#include <glib.h>
#include <string>
#include <system_error>

namespace kvx::platform {

bool hasGpuRenderNode() {
    std::error_code error;
    // Given an error code, a folder that cannot be opened yields an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD"))
            return true;
    }
    return false; // no /dev/dri at all: no GPU driver
}

void compositeOnlyWithGpu(WebKitWebView* view) {
    if (hasGpuRenderNode())
        return;
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

void keepNoShaderCache() {
    // TRUE replaces any value the user's environment already has.
    g_setenv("MESA_SHADER_CACHE_DISABLE", "true", TRUE);
}

} // namespace kvx::platform
