#include "file_dialog_folder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace kvx {
namespace {

namespace fs = std::filesystem;

// A full path on the platform the tests run on (a bare "/home" has no drive on Windows).
#ifdef _WIN32
const fs::path kHome = "C:/Users/ann";
#else
const fs::path kHome = "/home/ann";
#endif
const fs::path kDownloads = kHome / "Downloads";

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
    dialog.rememberLoaded(kHome / "scripts/gate.npd");
    dialog.rememberLoaded(kHome / "scripts/old/inn.npd");
    EXPECT_EQ(dialog.startFolder(kDownloads, folders({kDownloads, kHome / "scripts", kHome / "scripts/old"})),
              kHome / "scripts/old");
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
    EXPECT_EQ(dialog.startFolder(kDownloads, isExistingFolder), (here / "gate.npd").parent_path());
}

} // namespace
} // namespace kvx
