#include "scanline_overlay.hpp"

#include "rendering.hpp"

#include <algorithm>
#include <cmath>

namespace kvx::platform {
namespace {

// The page's layer is hidden only in this window, so browsers keep drawing it.
constexpr char hidePageScanlines[] = ".scanline-effect { display: none !important; }";

void hideScanlinesOfPage(WebKitWebView* view) {
    WebKitUserStyleSheet* sheet =
        webkit_user_style_sheet_new(hidePageScanlines, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                    WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(webkit_web_view_get_user_content_manager(view), sheet);
    webkit_user_style_sheet_unref(sheet);
}

// The desktop's "reduce motion" (which the page sees as prefers-reduced-motion) holds them still.
bool animationsEnabled(GtkWidget* widget) {
    gboolean enabled = TRUE;
    g_object_get(gtk_widget_get_settings(widget), "gtk-enable-animations", &enabled, nullptr);
    return enabled;
}

void addStripes(cairo_t* cr, const ScanlineMotion& motion, double left, double top, double right,
                double bottom) {
    constexpr int period = ScanlineLook::periodRows;
    // Start at the first dark row at or above `top`, so a band cut by the edge is drawn too.
    const int from = int(std::floor(top)) - period;
    for (int y = from + ((motion.firstDarkRow() - from) % period + period) % period; y < bottom; y += period)
        cairo_rectangle(cr, left, y, right - left, ScanlineLook::darkRows);
    cairo_set_source_rgba(cr, 0, 0, 0, ScanlineLook::darkAlpha);
    cairo_fill(cr);
}

// Copies the part of the frame being drawn that lies under the stripes (the view, so far) into
// `state.under`. On X11 both are pixmaps of the X server, so this costs the process next to nothing.
// Only the clip's own rectangles hold the new frame: the rest of their bounding box (between two
// separate changes, say) is whatever the buffer held before, often black.
void keepWhatIsUnder(ScanlineOverlayState& state, GtkWidget* stripes, cairo_t* cr) {
    const int width = gtk_widget_get_allocated_width(stripes);
    const int height = gtk_widget_get_allocated_height(stripes);
    if (state.under == nullptr || width != state.underWidth || height != state.underHeight) {
        if (state.under != nullptr)
            cairo_surface_destroy(state.under);
        state.under = gdk_window_create_similar_surface(gtk_widget_get_window(stripes), CAIRO_CONTENT_COLOR,
                                                        std::max(width, 1), std::max(height, 1));
        state.underWidth = width;
        state.underHeight = height;
        const cairo_rectangle_int_t whole{0, 0, width, height};
        if (state.notYetCopied != nullptr)
            cairo_region_destroy(state.notYetCopied);
        state.notYetCopied = cairo_region_create_rectangle(&whole);
    }
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    if (clip->status != CAIRO_STATUS_SUCCESS) { // a clip that is no set of rectangles: copy nothing
        cairo_rectangle_list_destroy(clip);
        return;
    }
    double originX = 0, originY = 0;
    cairo_user_to_device(cr, &originX, &originY);
    cairo_t* copy = cairo_create(state.under);
    for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& box = clip->rectangles[i];
        cairo_rectangle(copy, box.x, box.y, box.width, box.height);
        const cairo_rectangle_int_t covered{int(std::ceil(box.x)), int(std::ceil(box.y)),
                                            int(std::floor(box.x + box.width)) - int(std::ceil(box.x)),
                                            int(std::floor(box.y + box.height)) - int(std::ceil(box.y))};
        if (covered.width > 0 && covered.height > 0)
            cairo_region_subtract_rectangle(state.notYetCopied, &covered);
    }
    cairo_rectangle_list_destroy(clip);
    cairo_clip(copy);
    cairo_set_source_surface(copy, cairo_get_target(cr), -originX, -originY);
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    cairo_paint(copy);
    cairo_destroy(copy);
}

gboolean drawStripes(GtkWidget* stripes, cairo_t* cr, gpointer data) {
    auto& state = *static_cast<ScanlineOverlayState*>(data);
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    keepWhatIsUnder(state, stripes, cr);
    addStripes(cr, state.motion, left, top, right, bottom);
    return FALSE;
}

// Moving the stripes changes every row of the window but nothing under them: the window is
// redrawn from the copy, and the view is not asked to paint.
void redrawFromCopy(ScanlineOverlayState& state) {
    GdkWindow* window = gtk_widget_get_window(state.stripes);
    const cairo_rectangle_int_t whole{0, 0, state.underWidth, state.underHeight};
    cairo_region_t* region = cairo_region_create_rectangle(&whole);
    GdkDrawingContext* context = gdk_window_begin_draw_frame(window, region);
    cairo_t* cr = gdk_drawing_context_get_cairo_context(context);
    cairo_set_source_surface(cr, state.under, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    addStripes(cr, state.motion, 0, 0, state.underWidth, state.underHeight);
    gdk_window_end_draw_frame(window, context);
    cairo_region_destroy(region);
}

void scheduleStep(ScanlineOverlayState& state);

gboolean step(gpointer data) {
    auto& state = *static_cast<ScanlineOverlayState*>(data);
    state.timer = 0;
    const gint64 now = g_get_monotonic_time();
    const double seconds = double(now - state.lastStepUs) / 1e6;
    state.lastStepUs = now;
    GtkWidget* stripes = state.stripes;
    const int width = gtk_widget_get_allocated_width(stripes);
    const int height = gtk_widget_get_allocated_height(stripes);
    GdkWindow* window = gtk_widget_get_window(stripes);
    const bool onScreen = window != nullptr && gdk_window_is_viewable(window);
    if (state.motion.advance(seconds, height) && onScreen) {
        if (state.notYetCopied != nullptr && cairo_region_is_empty(state.notYetCopied) &&
            width == state.underWidth && height == state.underHeight)
            redrawFromCopy(state);
        else
            gtk_widget_queue_draw(stripes);
    }
    scheduleStep(state);
    return G_SOURCE_REMOVE;
}

// Wakes up when the stripes reach the next row, not on every frame: 40 times a second at 600 px.
void scheduleStep(ScanlineOverlayState& state) {
    if (state.timer != 0 || state.stripes == nullptr || !animationsEnabled(state.stripes))
        return;
    const double seconds = state.motion.secondsToNextRow(gtk_widget_get_allocated_height(state.stripes));
    state.timer = g_timeout_add(guint(std::clamp(std::ceil(seconds * 1000), 1.0, 1000.0)), step, &state);
}

void restartOnSettingChange(GObject*, GParamSpec*, gpointer data) {
    auto& state = *static_cast<ScanlineOverlayState*>(data);
    state.lastStepUs = g_get_monotonic_time();
    scheduleStep(state);
}

// Disconnect and stop before the state goes, or a late tick or setting change would reach it.
void stop(ScanlineOverlayState& state) {
    if (state.timer != 0)
        g_source_remove(state.timer);
    state.timer = 0;
    if (state.settingsHandler != 0)
        g_signal_handler_disconnect(state.settings, state.settingsHandler);
    state.settingsHandler = 0;
    state.stripes = nullptr;
}

void stopWithWidget(GtkWidget*, gpointer data) {
    stop(*static_cast<ScanlineOverlayState*>(data));
}

} // namespace

ScanlineOverlayState::~ScanlineOverlayState() {
    stop(*this);
    if (under != nullptr)
        cairo_surface_destroy(under);
    if (notYetCopied != nullptr)
        cairo_region_destroy(notYetCopied);
}

void drawScanlinesOverView(GtkOverlay* overlay, WebKitWebView* view, ScanlineOverlayState& state) {
    if (hasGpuRenderNode())
        return;
    hideScanlinesOfPage(view);
    GtkWidget* stripes = gtk_drawing_area_new();
    // Drawn into the overlay's own window for it, which lets pointer events through to the view.
    // A window of the drawing area's own, inside that one, would take every click.
    gtk_widget_set_has_window(stripes, FALSE);
    state.stripes = stripes;
    gtk_widget_set_can_focus(stripes, FALSE);
    g_signal_connect(stripes, "draw", G_CALLBACK(drawStripes), &state);
    g_signal_connect(stripes, "destroy", G_CALLBACK(stopWithWidget), &state);
    state.settings = gtk_widget_get_settings(stripes);
    state.settingsHandler = g_signal_connect(state.settings, "notify::gtk-enable-animations",
                                             G_CALLBACK(restartOnSettingChange), &state);
    gtk_overlay_add_overlay(overlay, stripes);
    // Clicks, wheel and pointer moves go to the view underneath.
    gtk_overlay_set_overlay_pass_through(overlay, stripes, TRUE);
    state.lastStepUs = g_get_monotonic_time();
    scheduleStep(state);
}

} // namespace kvx::platform
