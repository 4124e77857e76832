#pragma once

#include <webkit2/webkit2.h>

namespace kvx::platform {

// True when the machine has a GPU driver to render with (a DRM render node).
bool hasGpuRenderNode();

// Without a GPU, WebKit's compositor runs on Mesa's software rasteriser: the first frame waits
// about 3 s for it to start and compile its shaders, and every animation frame then costs more
// than painting the page directly on the CPU. So the view composites only when the machine has a
// GPU to do it (a DRM render node); otherwise it paints without compositing.
void compositeOnlyWithGpu(WebKitWebView* view);

// Mesa keeps compiled shaders in ~/.cache/mesa_shader_cache; the program keeps nothing on disk.
// Call before anything starts OpenGL (the web view does); web processes inherit it.
void keepNoShaderCache();

} // namespace kvx::platform
