#pragma once

#include <gtk/gtk.h>

namespace kvx::platform {

// Runs the event loop until `window` is destroyed, then hands the clipboard to the desktop's
// clipboard manager, as gtk_main does. Unlike gtk_main, it does not rewrite the desktop's shared
// recent-files list on the way out (GTK 3 does so whenever its file dialog was used: with the
// chosen files added, or, with recent files turned off, emptied of every other program's entries).
void runUntilDestroyed(GtkWidget* window);

} // namespace kvx::platform
