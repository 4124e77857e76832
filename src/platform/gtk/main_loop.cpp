#include "main_loop.hpp"

namespace kvx::platform {

void runUntilDestroyed(GtkWidget* window) {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_main_loop_quit), loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    gdk_display_flush(gdk_display_get_default());
    // Text copied from the page stays on the clipboard after the window has gone.
    gtk_clipboard_store(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
}

} // namespace kvx::platform
