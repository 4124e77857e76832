#include "file_chooser.hpp"

#include "../../lib/any_case_pattern.hpp"
#include "../../lib/download_target.hpp"

#include <gtk/gtk.h>

namespace kvx::platform {
namespace {

GtkFileFilter* acceptedFilter(WebKitFileChooserRequest* request, const FileChooserState& state) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, state.acceptedName.c_str());
    if (const gchar* const* mimeTypes = webkit_file_chooser_request_get_mime_types(request)) {
        for (; *mimeTypes != nullptr; ++mimeTypes)
            gtk_file_filter_add_mime_type(filter, *mimeTypes);
    }
    for (const auto& pattern : state.acceptedPatterns)
        gtk_file_filter_add_pattern(filter, anyCasePattern(pattern).c_str());
    return filter;
}

GtkFileFilter* allFilesFilter() {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, "All files");
    gtk_file_filter_add_pattern(filter, "*");
    return filter;
}

constexpr const char* kState = "kvx-file-chooser-state";

void onResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* request = static_cast<WebKitFileChooserRequest*>(data);
    GSList* files =
        response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog)) : nullptr;
    if (files != nullptr) {
        auto* state = static_cast<FileChooserState*>(g_object_get_data(G_OBJECT(dialog), kState));
        state->folders.rememberLoaded(static_cast<const char*>(files->data));
    }
    if (files == nullptr) {
        webkit_file_chooser_request_cancel(request);
    } else {
        GPtrArray* paths = g_ptr_array_new();
        for (GSList* item = files; item != nullptr; item = item->next)
            g_ptr_array_add(paths, item->data);
        g_ptr_array_add(paths, nullptr);
        webkit_file_chooser_request_select_files(request,
                                                 reinterpret_cast<const gchar* const*>(paths->pdata));
        g_ptr_array_free(paths, TRUE);
        g_slist_free_full(files, g_free);
    }
    g_object_unref(request);
    g_object_unref(dialog);
}

// The dialog hands every chosen file to GTK's recent-files manager, whose class handler of
// "changed" then rewrites the desktop's shared list (~/.local/share/recently-used.xbel): with the
// file added, or, with recent files turned off, emptied of every other program's entries. The
// program keeps no list and leaves the user's alone: that handler becomes one that writes nothing.
void neverWriteRecentFiles() {
    // The class stays referenced for the life of the process.
    auto* recent = static_cast<GtkRecentManagerClass*>(g_type_class_ref(GTK_TYPE_RECENT_MANAGER));
    recent->changed = [](GtkRecentManager*) {};
}

gboolean runFileChooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer data) {
    auto& state = *static_cast<FileChooserState*>(data);
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    const gboolean multiple = webkit_file_chooser_request_get_select_multiple(request);
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(multiple ? "Select Files" : "Select File",
                                    gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr,
                                    GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_add_filter(chooser, acceptedFilter(request, state));
    gtk_file_chooser_add_filter(chooser, allFilesFilter());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    const auto start = state.folders.startFolder(
        downloadFolder(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), g_get_home_dir()),
        isExistingFolder);
    if (!start.empty())
        gtk_file_chooser_set_current_folder(chooser, start.c_str());
    g_object_set_data(G_OBJECT(dialog), kState, &state);

    g_signal_connect(dialog, "response", G_CALLBACK(onResponse), g_object_ref(request));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
    return TRUE;
}

} // namespace

void chooseFilesWithPlatformDialog(WebKitWebView* view, FileChooserState& state) {
    // The dialog neither shows nor collects recent files, and nothing it collects is written.
    g_object_set(gtk_settings_get_default(), "gtk-recent-files-enabled", FALSE, nullptr);
    neverWriteRecentFiles();
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(runFileChooser), &state);
}

} // namespace kvx::platform
