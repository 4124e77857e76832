#include "file_dialog_folder.hpp"

#include <system_error>

namespace kvx {

void FileDialogFolders::rememberLoaded(const std::filesystem::path& file) {
    // Only a full path says where the file was; the dialog gives nothing else.
    if (file.is_absolute() && file.has_parent_path())
        lastLoadedFolder_ = file.parent_path();
}

std::filesystem::path FileDialogFolders::startFolder(const std::filesystem::path& downloadFolder,
                                                     const IsFolder& isFolder) const {
    if (!lastLoadedFolder_.empty() && isFolder(lastLoadedFolder_))
        return lastLoadedFolder_;
    if (!downloadFolder.empty() && isFolder(downloadFolder))
        return downloadFolder;
    return {};
}

bool isExistingFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace kvx
