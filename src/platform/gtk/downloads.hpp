#pragma once

#include "../../lib/saved_exports.hpp"

#include <webkit2/webkit2.h>

namespace kvx::platform {

struct DownloadsState {
    WebKitWebView* view = nullptr; // the view whose page may ask to see a saved file's folder
    SavedExports saved;
};

// Saves every download of the context into the user's download folder under the page's suggested
// name, numbered when taken ("dialogue (1).npd"), without asking and without replacing a file.
// The page of the view that started a download hears how it ended (the "kvx-export" event), and
// may ask through the "kvxOpenFolder" message to see the folder of a file saved here.
// `state` must outlive the view.
void saveDownloadsToDownloadFolder(WebKitWebContext* context, WebKitWebView* view, DownloadsState& state);

} // namespace kvx::platform
