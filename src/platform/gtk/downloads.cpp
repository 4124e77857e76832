#include "downloads.hpp"

#include "../../lib/download_target.hpp"

#include <cstdio>
#include <glib/gstdio.h>

namespace kvx::platform {
namespace {

constexpr const char* kClaimedPath = "kvx-claimed-path";

gboolean decideDestination(WebKitDownload* download, gchar* suggestedName, gpointer) {
    const auto folder = downloadFolder(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), g_get_home_dir());
    const auto claimed = claimDownloadFile(folder, suggestedName != nullptr ? suggestedName : "");
    if (!claimed) {
        // The page is not told (it never is); the terminal, if any, is.
        std::fprintf(stderr, "download not saved: %s\n", claimed.failure().description.c_str());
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

void removeClaimOnFailure(WebKitDownload* download, GError*, gpointer) {
    // A cancelled or broken download leaves no empty or partial file behind.
    if (const auto* path = static_cast<const char*>(g_object_get_data(G_OBJECT(download), kClaimedPath)))
        g_remove(path);
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(decideDestination), nullptr);
    g_signal_connect(download, "failed", G_CALLBACK(removeClaimOnFailure), nullptr);
}

} // namespace

void saveDownloadsToDownloadFolder(WebKitWebContext* context) {
    g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted), nullptr);
}

} // namespace kvx::platform
