#pragma once

#include "../../lib/scanline_motion.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace kvx::platform {

struct ScanlineOverlayState {
    ScanlineMotion motion;
    GtkWidget* stripes = nullptr;
    GtkSettings* settings = nullptr;
    gulong settingsHandler = 0;
    guint timer = 0;
    gint64 lastStepUs = 0;
    // The window as last drawn under the stripes, so that moving them repaints from this copy
    // instead of asking the view to draw again.
    cairo_surface_t* under = nullptr;
    int underWidth = 0;
    int underHeight = 0;
    // What of `under` has not been copied since its size changed; moving the stripes redraws
    // from the copy only once this is empty.
    cairo_region_t* notYetCopied = nullptr;

    ScanlineOverlayState() = default;
    ScanlineOverlayState(const ScanlineOverlayState&) = delete;
    ScanlineOverlayState& operator=(const ScanlineOverlayState&) = delete;
    ~ScanlineOverlayState();
};

// Without a GPU, WebKit repaints the whole page for every frame of the page's own moving scanlines
// and keeps a core busy doing it. So there the window draws the same stripes itself, over the
// view that `overlay` holds, and hides the page's layer; the view then paints only when its
// content changes. With a GPU the page keeps its own layer: the compositor slides it cheaply.
// `state` must outlive the overlay.
void drawScanlinesOverView(GtkOverlay* overlay, WebKitWebView* view, ScanlineOverlayState& state);

} // namespace kvx::platform
