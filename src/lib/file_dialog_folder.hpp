#pragma once

#include <filesystem>
#include <functional>

namespace kvx {

// Tells whether a path names an existing folder; a parameter so the rule is testable.
using IsFolder = std::function<bool(const std::filesystem::path&)>;

// Where the open-file dialog starts: the folder of the last file loaded in this run, else the
// download folder where exports go. Kept in memory only, so every run starts afresh.
class FileDialogFolders {
  public:
    // Called with the file the user picked in the dialog.
    void rememberLoaded(const std::filesystem::path& file);

    // The folder to open the dialog in, or an empty path for the platform's own choice. A folder
    // that has gone since (or a download folder not made yet) is passed over.
    std::filesystem::path startFolder(const std::filesystem::path& downloadFolder,
                                      const IsFolder& isFolder) const;

  private:
    std::filesystem::path lastLoadedFolder_;
};

// The real file system's answer for IsFolder; errors count as no folder.
bool isExistingFolder(const std::filesystem::path& path);

} // namespace kvx
