/*
 * Saves the downloads of a web context as claimed files in the user's download folder and tells
 * the page how each one ended. Each download carries its own record as two strings attached to the
 * object: the path claimed for it and the reason it failed. The destination is decided first, a
 * failure stores its reason, and the finish handler, which also runs after a failure, reports
 * success only when no reason is stored. Folders of saved files are kept in DownloadsState under
 * an id, which the page sends back to have the folder opened.
 */
#include "downloads.hpp"

#include "../../lib/download_target.hpp"
#include "../../lib/export_outcome.hpp"

#include <cstdio>
#include <filesystem>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <string>
#include <system_error>

namespace kvx::platform {
namespace {

// Keys of the strings attached to a download. GLib frees such a string when its key is set again
// or the download goes away.
constexpr const char* kClaimedPath = "kvx-claimed-path";
constexpr const char* kFailure = "kvx-failure";
constexpr const char* kOpenFolderMessage = "kvxOpenFolder";

// A download that no view started has a null view, so there is no page to tell. The script's
// result is not waited for, as no callback is given.
void tellPage(WebKitWebView* view, const std::string& script) {
    if (view != nullptr)
        webkit_web_view_evaluate_javascript(view, script.c_str(), gssize(script.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
}

gboolean decideDestination(WebKitDownload* download, gchar* suggestedName, gpointer) {
    // The first argument is null when the desktop has no download directory configured, so the
    // home directory is passed along with it.
    const auto folder = downloadFolder(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), g_get_home_dir());
    const auto claimed = claimDownloadFile(folder, suggestedName != nullptr ? suggestedName : "");
    if (!claimed) {
        // Kept for "failed", which cancelling emits, so the page hears the real reason.
        g_object_set_data_full(G_OBJECT(download), kFailure, g_strdup(claimed.failure().description.c_str()),
                               g_free);
        // No path is attached at this point, so reportFailure finds no file to remove.
        webkit_download_cancel(download);
        return TRUE;
    }
    const std::string path = claimed.value().string();
    g_object_set_data_full(G_OBJECT(download), kClaimedPath, g_strdup(path.c_str()), g_free);
    // The empty file we just claimed is ours to replace.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, path.c_str());
    return TRUE;
}

// A failed query counts as "not full", so the disk is blamed only when the system really reports 0
// bytes available in the file's folder.
bool diskIsFull(const std::filesystem::path& file) {
    std::error_code error;
    const auto space = std::filesystem::space(file.parent_path(), error);
    return !error && space.available == 0;
}

// Picks the most exact reason at hand: our own stored one first, then one built around the claimed
// file, and WebKit's bare message last.
void reportFailure(WebKitDownload* download, GError* error, gpointer) {
    const auto* claimed = static_cast<const char*>(g_object_get_data(G_OBJECT(download), kClaimedPath));
    std::string reason;
    // The text is copied into `reason` because storing kFailure again below frees the string this
    // pointer refers to.
    if (const auto* ownFailure = static_cast<const char*>(g_object_get_data(G_OBJECT(download), kFailure)))
        reason = ownFailure;
    else if (claimed != nullptr)
        // Looked at before the partial file goes, which may free what filled the disk.
        reason = cannotWriteReason(claimed, error != nullptr ? error->message : "", diskIsFull(claimed));
    else
        reason = error != nullptr ? error->message : "the download did not start";
    // Marked so that "finished", which follows, does not report a success.
    g_object_set_data_full(G_OBJECT(download), kFailure, g_strdup(reason.c_str()), g_free);

    // A cancelled or broken download leaves no empty or partial file behind.
    if (claimed != nullptr)
        g_remove(claimed);

    const std::string message = exportFailedMessage(reason);
    std::fprintf(stderr, "%s\n", message.c_str());
    tellPage(webkit_download_get_web_view(download), exportOutcomeScript(FailedExport{message}));
}

void reportSaved(WebKitDownload* download, gpointer data) {
    if (g_object_get_data(G_OBJECT(download), kFailure) != nullptr)
        return;
    const auto* claimed = static_cast<const char*>(g_object_get_data(G_OBJECT(download), kClaimedPath));
    if (claimed == nullptr)
        return;
    auto& state = *static_cast<DownloadsState*>(data);
    const std::filesystem::path path = claimed;
    // The page gets the id along with the names: for /home/u/Downloads/a.npd it hears the id,
    // "a.npd" and "/home/u/Downloads". Only the id counts when it asks to open the folder.
    const unsigned id = state.saved.remember(path.parent_path());
    tellPage(webkit_download_get_web_view(download),
             exportOutcomeScript(SavedExport{id, path.filename().string(), path.parent_path().string()}));
}

// Connects the handlers as the download starts, before its destination is decided. Only the finish
// handler gets the shared state, since the other two work from what is attached to the download.
void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(decideDestination), nullptr);
    g_signal_connect(download, "failed", G_CALLBACK(reportFailure), nullptr);
    g_signal_connect(download, "finished", G_CALLBACK(reportSaved), data);
}

void openSavedFolder(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto& state = *static_cast<DownloadsState*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Only an id we handed out opens anything; the page never names a path.
    if (!jsc_value_is_number(value))
        return;
    // An id that has no remembered folder ends the request silently.
    const auto folder = state.saved.folderOf(jsc_value_to_double(value));
    if (!folder)
        return;

    // One error variable serves both calls: the launch runs only when the conversion gave a URI,
    // and then `error` is still null, as GLib requires.
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(folder->c_str(), nullptr, &error);
    if (uri != nullptr) {
        // GIO itself rather than gtk_show_uri_on_window, which only logs a failure to launch.
        GdkAppLaunchContext* launch =
            gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(state.view)));
        g_app_info_launch_default_for_uri(uri, G_APP_LAUNCH_CONTEXT(launch), &error);
        g_object_unref(launch);
    }
    g_free(uri);
    if (error != nullptr) {
        // Built before the error is freed, since it reads the error's text.
        const std::string message = cannotOpenFolderMessage(folder->string(), error->message);
        g_error_free(error);
        std::fprintf(stderr, "%s\n", message.c_str());
        tellPage(state.view, exportOutcomeScript(FailedExport{message}));
    }
}

} // namespace

void saveDownloadsToDownloadFolder(WebKitWebContext* context, WebKitWebView* view, DownloadsState& state) {
    // Set before the handlers are connected, because openSavedFolder uses it for the display and
    // for reporting a failure.
    state.view = view;
    g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted), &state);
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    // Connected before registering, so that no message can come before its handler.
    g_signal_connect(content, (std::string("script-message-received::") + kOpenFolderMessage).c_str(),
                     G_CALLBACK(openSavedFolder), &state);
    webkit_user_content_manager_register_script_message_handler(content, kOpenFolderMessage);
}

} // namespace kvx::platform
