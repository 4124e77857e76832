#pragma once

#include "../../lib/file_dialog_folder.hpp"

#include <string>
#include <vector>
#include <webkit2/webkit2.h>

namespace kvx::platform {

struct FileChooserState {
    std::string acceptedName;                  // name of the first filter
    std::vector<std::string> acceptedPatterns; // name globs added to the page's accepted MIME types
    FileDialogFolders folders{};               // where the next dialog starts
};

// Answers the page's file inputs with the platform's file dialog. Its first filter shows what the
// input accepts (the MIME types WebKit passes on, plus `acceptedPatterns`, since WebKit drops the
// extensions of the accept list); a second one shows all files, so any file can still be picked.
// The dialog starts in the folder of the last file picked in this run, else in the download folder.
// Chosen files stay off the desktop's recent-files list, which this process never writes while it
// runs (runUntilDestroyed keeps GTK from writing it at the end).
// `state` must outlive the view.
void chooseFilesWithPlatformDialog(WebKitWebView* view, FileChooserState& state);

} // namespace kvx::platform
