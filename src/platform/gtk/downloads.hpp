#pragma once

#include <webkit2/webkit2.h>

namespace kvx::platform {

// Saves every download of the context into the user's download folder under the page's suggested
// name, numbered when taken ("dialogue (1).npd"), without asking and without replacing a file.
void saveDownloadsToDownloadFolder(WebKitWebContext* context);

} // namespace kvx::platform
