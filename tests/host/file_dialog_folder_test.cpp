#include "file_dialog_folder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace kvx {
namespace {

namespace fs = std::filesystem;

const fs::path kDownloads = "/home/ann/Downloads";

// A file system that holds exactly these folders.
IsFolder folders(std::set<fs::path> existing) {
    return [existing = std::move(existing)](const fs::path& path) { return existing.contains(path); };
}

TEST(FileDialogStartFolder, IsTheDownloadFolderBeforeAnyLoad) {
    const FileDialogFolders dialog;
    EXPECT_EQ(dialog.startFolder(kDownloads, folders({kDownloads})), kDownloads);
}

TEST(FileDialogStartFolder, IsTheFolderOfTheLastFileLoaded) {
    FileDialogFolders dialog;
    dialog.rememberLoaded("/home/ann/scripts/gate.npd");
    dialog.rememberLoaded("/home/ann/scripts/old/inn.npd");
    EXPECT_EQ(
        dialog.startFolder(kDownloads, folders({kDownloads, "/home/ann/scripts", "/home/ann/scripts/old"})),
        fs::path("/home/ann/scripts/old"));
}

TEST(FileDialogStartFolder, PassesOverFoldersThatAreGone) {
    FileDialogFolders dialog;
    dialog.rememberLoaded("/media/stick/gate.npd");
    // The stick was taken out: back to where exports go.
    EXPECT_EQ(dialog.startFolder(kDownloads, folders({kDownloads})), kDownloads);
    // No download folder made yet either: the platform's own choice.
    EXPECT_EQ(dialog.startFolder(kDownloads, folders({})), fs::path());
    EXPECT_EQ(FileDialogFolders().startFolder(fs::path(), folders({""})), fs::path());
}

TEST(FileDialogStartFolder, IgnoresAPickWithoutAFullPath) {
    FileDialogFolders dialog;
    dialog.rememberLoaded("gate.npd");
    dialog.rememberLoaded("");
    EXPECT_EQ(dialog.startFolder(kDownloads, folders({kDownloads, ""})), kDownloads);
}

TEST(FileDialogStartFolder, AskedOfTheRealFileSystem) {
    const fs::path here = fs::temp_directory_path();
    EXPECT_TRUE(isExistingFolder(here));
    EXPECT_FALSE(isExistingFolder(here / "kvx-no-such-folder-here"));
    FileDialogFolders dialog;
    dialog.rememberLoaded(here / "gate.npd");
    EXPECT_EQ(dialog.startFolder(kDownloads, isExistingFolder), here);
}

} // namespace
} // namespace kvx
