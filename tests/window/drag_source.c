/* Test helper: a small window whose label can be dragged as a file (text/uri-list), like a file
 * manager would. Prints "drag-begin" and "drag-end" so the test knows the drag really happened.
 * Usage: kvx-drag-source FILE-URI */
#include <gtk/gtk.h>
#include <stdio.h>

static const char* dragged_uri;

/* Runs when a drop target asks for the data, not when the drag begins. The URI array must end with
   NULL. */
static void on_drag_data_get(GtkWidget* widget, GdkDragContext* context, GtkSelectionData* data, guint info,
                             guint time, gpointer user_data) {
    (void)widget, (void)context, (void)info, (void)time, (void)user_data;
    gchar* uris[] = {(gchar*)dragged_uri, NULL};
    gtk_selection_data_set_uris(data, uris);
}

static void report(GtkWidget* widget, GdkDragContext* context, gpointer what) {
    (void)widget, (void)context;
    printf("%s\n", (const char*)what);
    /* Into a pipe, stdout is normally fully buffered; without the flush the test might see the
       line only at exit. */
    fflush(stdout);
}

int main(int argc, char** argv) {
    /* Comes first because it takes GTK's own options out of argv, so the count below sees only
       what is left. */
    gtk_init(&argc, &argv);
    if (argc != 2) {
        fprintf(stderr, "usage: kvx-drag-source FILE-URI\n");
        return 2;
    }
    dragged_uri = argv[1];
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "kvx drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 120);
    /* A label has no window of its own to receive button presses, so the event box provides one. */
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(box), gtk_label_new("dialogue.npd"));
    gtk_container_add(GTK_CONTAINER(window), box);
    GtkTargetEntry targets[] = {{(gchar*)"text/uri-list", 0, 0}};
    /* The target may choose among the three actions. A move deletes nothing here, as no
       drag-data-delete handler is connected. */
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, targets, 1,
                        GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK);
    g_signal_connect(box, "drag-data-get", G_CALLBACK(on_drag_data_get), NULL);
    g_signal_connect(box, "drag-begin", G_CALLBACK(report), "drag-begin");
    g_signal_connect(box, "drag-end", G_CALLBACK(report), "drag-end");
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
