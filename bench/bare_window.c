/* The yardstick of bench/startup: the least a WebKitGTK window can do to show a page from a custom
 * scheme. 800 x 600, one tiny page, nothing else. */
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char page[] = "<!doctype html><html><head><title>bare</title></head>"
                           "<body><h1>Bare window</h1><p>A trivial page.</p></body></html>";

static void answer(WebKitURISchemeRequest* request, gpointer data) {
    (void)data;
    /* The stream reads the array in place and is given no destroy function, which works because
       the array is static and outlives every request. strlen keeps the terminating NUL out of the
       body. */
    GInputStream* stream = g_memory_input_stream_new_from_data(page, (gssize)strlen(page), NULL);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, (gint64)strlen(page));
    webkit_uri_scheme_response_set_content_type(response, "text/html");
    webkit_uri_scheme_request_finish_with_response(request, response);
    /* The response keeps its own reference to the stream, and the request takes what it needs of
       the response, so only the local references are dropped here. */
    g_object_unref(response);
    g_object_unref(stream);
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    WebKitWebContext* context = webkit_web_context_get_default();
    /* The handler has to be in place before the load below asks for a "bare:" address, and the
       view must use this same context. */
    webkit_web_context_register_uri_scheme(context, "bare", answer, NULL, NULL);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Bare WebKitGTK window");
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), view);
    /* Closing the window ends gtk_main, and with it the process. */
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
