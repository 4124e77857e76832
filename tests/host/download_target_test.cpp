/*
 * Follows a download from a suggested name to a file reserved on disk. The pure functions come
 * first: downloadFolder picks the folder, downloadFileName turns the suggestion into a single
 * harmless path component, and numberedFileName makes the variants used when a name is taken. The
 * ClaimDownloadFile tests then exercise claimDownloadFile on a real temporary folder, where
 * existing files must survive and the claimed name must exist as an empty file.
 */
#include "download_target.hpp"
#include "path_text.hpp"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace kvx {
namespace {

namespace fs = std::filesystem;

TEST(DownloadFolder, IsTheXdgFolderWhenOneIsSetElseDownloadsInHome) {
    EXPECT_EQ(downloadFolder("/home/ann/Téléchargements", "/home/ann"),
              fs::path("/home/ann/Téléchargements"));
    EXPECT_EQ(downloadFolder(nullptr, "/home/ann"), fs::path("/home/ann/Downloads"));
    // A variable that is set but empty counts as unset; otherwise the result would be an empty
    // path.
    EXPECT_EQ(downloadFolder("", "/home/ann"), fs::path("/home/ann/Downloads"));
}

struct NameCase {
    std::string suggested;
    std::string expected;
};

// The quotes make empty and blank suggestions visible in a failure message.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.suggested << '"';
}

class DownloadFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DownloadFileName, StaysInsideTheFolder) {
    EXPECT_EQ(downloadFileName(GetParam().suggested), GetParam().expected);
}

// Both kinds of slash and control characters become underscores, so "../../.bashrc" turns into
// ".._.._.bashrc", one name with no way up. Outer spaces are trimmed. What is then empty, "." or
// ".." cannot name a file and becomes "download".
INSTANTIATE_TEST_SUITE_P(
    Names, DownloadFileName,
    ::testing::Values(NameCase{"dialogue.npd", "dialogue.npd"}, NameCase{"../../.bashrc", ".._.._.bashrc"},
                      NameCase{"/etc/passwd", "_etc_passwd"}, NameCase{"a\\b.npd", "a_b.npd"},
                      NameCase{"line\nbreak\t.npd", "line_break_.npd"},
                      NameCase{"  spaced out.npd  ", "spaced out.npd"},
                      NameCase{"Gespräch.npd", "Gespräch.npd"}, NameCase{"", "download"},
                      NameCase{"   ", "download"}, NameCase{".", "download"}, NameCase{"..", "download"}));

class WindowsDownloadFileName : public ::testing::TestWithParam<NameCase> {};

// What Windows refuses in a name, or would silently change, is replaced; the rest is kept.
TEST_P(WindowsDownloadFileName, IsANameWindowsKeepsAsItIs) {
    EXPECT_EQ(downloadFileName(GetParam().suggested, FileNameRules::windows), GetParam().expected);
}

// Each forbidden character gets its own underscore, so "C:\x.npd" becomes "C__x.npd". Trailing
// dots and spaces go in any mix, which leaves nothing of "..." and turns "../.." into ".._".
// Device names are reserved in any casing and even with an extension, hence "_CON.npd"; com0 and
// console are not device names and stay.
INSTANTIATE_TEST_SUITE_P(Names, WindowsDownloadFileName,
                         ::testing::Values(NameCase{"dialogue.npd", "dialogue.npd"},
                                           NameCase{"Gespräch.npd", "Gespräch.npd"},
                                           NameCase{"C:\\x.npd", "C__x.npd"},
                                           NameCase{"a:b*c?d\"e<f>g|h.npd", "a_b_c_d_e_f_g_h.npd"},
                                           NameCase{"dialogue.npd. . ", "dialogue.npd"},
                                           NameCase{"...", "download"}, NameCase{"con", "_con"},
                                           NameCase{"CON.npd", "_CON.npd"}, NameCase{"lpt9.txt", "_lpt9.txt"},
                                           NameCase{"com0.npd", "com0.npd"},
                                           NameCase{"console.npd", "console.npd"}, NameCase{"../..", ".._"}));

TEST(DownloadFileName, KeepsWhatPosixAllowsThatWindowsDoesNot) {
    // The rules are passed explicitly, so this holds on whichever system runs the test.
    EXPECT_EQ(downloadFileName("a:b?.npd.", FileNameRules::posix), "a:b?.npd.");
    EXPECT_EQ(downloadFileName("con", FileNameRules::posix), "con");
}

TEST(NumberedFileName, PutsTheNumberBeforeTheExtensionLikeBrowsers) {
    EXPECT_EQ(numberedFileName("dialogue.npd", 1), "dialogue (1).npd");
    EXPECT_EQ(numberedFileName("dialogue.npd", 12), "dialogue (12).npd");
    EXPECT_EQ(numberedFileName("notes", 2), "notes (2)");
    // A leading dot does not start an extension, so the number goes at the end and not before
    // ".profile".
    EXPECT_EQ(numberedFileName(".profile", 1), ".profile (1)");
    // Only the last dot counts: "guard.v2" is the stem and ".npd" the extension.
    EXPECT_EQ(numberedFileName("guard.v2.npd", 3), "guard.v2 (3).npd");
}

class ClaimDownloadFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fresh folder of our own: create_directory says whether it made it.
        std::random_device random;
        // If the random name is already taken, create_directory returns false, root stays empty
        // and another number is tried, up to 100 times.
        for (int attempt = 0; attempt < 100 && root.empty(); ++attempt) {
            const auto candidate = fs::temp_directory_path() / ("kvx-download-" + std::to_string(random()));
            if (fs::create_directory(candidate))
                root = candidate;
        }
        // A fatal failure here skips the test body, which would otherwise join names to an empty
        // root and write into the working directory.
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override { fs::remove_all(root); }

    static void write(const fs::path& path, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the code under test looks.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }

    fs::path root;
};

TEST_F(ClaimDownloadFile, CreatesTheFolderAndAnEmptyFileUnderTheSuggestedName) {
    const auto folder = root / "Downloads";
    const auto claimed = claimDownloadFile(folder, "dialogue.npd");
    ASSERT_TRUE(claimed) << claimed.failure().description;
    EXPECT_EQ(claimed.value(), folder / "dialogue.npd");
    EXPECT_TRUE(fs::is_regular_file(claimed.value()));
    // The file is created at once, which reserves the name until the download's contents arrive.
    EXPECT_EQ(fs::file_size(claimed.value()), 0u);
}

TEST_F(ClaimDownloadFile, NeverReplacesWhatIsThereAndNumbersTheNextOnes) {
    write(root / "dialogue.npd", "an earlier export");
    write(root / "dialogue (2).npd", "a copy the user made");
    // A directory occupies a name just as a file does.
    fs::create_directory(root / "dialogue (3).npd");

    std::vector<fs::path> claimed;
    // Each claim leaves its file behind and so affects the next. The plain name is taken, so the
    // first gets (1); the second passes over (1), (2) and (3) to (4); the third finds (4) taken
    // and gets (5).
    for (int i = 0; i < 3; ++i) {
        auto next = claimDownloadFile(root, "dialogue.npd");
        ASSERT_TRUE(next) << next.failure().description;
        claimed.push_back(next.value());
    }
    EXPECT_THAT(claimed, ::testing::ElementsAre(root / "dialogue (1).npd", root / "dialogue (4).npd",
                                                root / "dialogue (5).npd"));
    EXPECT_EQ(read(root / "dialogue.npd"), "an earlier export");
    EXPECT_EQ(read(root / "dialogue (2).npd"), "a copy the user made");
    EXPECT_TRUE(fs::is_directory(root / "dialogue (3).npd"));
}

// The name reaches the file system as the writer sees it, not in the system's code page.
TEST_F(ClaimDownloadFile, KeepsANameOutsideAsciiAsItIs) {
    const std::string name = "Gespräch über Ärger.npd";
    // Building the path from a plain std::string would read these bytes in the code page on
    // Windows, and the clash would be missed.
    write(root / pathFromUtf8(name), "an earlier export");
    const auto claimed = claimDownloadFile(root, name);
    ASSERT_TRUE(claimed) << claimed.failure().description;
    EXPECT_EQ(utf8FromPath(claimed.value().filename()), "Gespräch über Ärger (1).npd");
    std::vector<std::string> names;
    // Listing the folder shows the names actually stored, and that no third, garbled one appeared.
    for (const auto& entry : fs::directory_iterator(root))
        names.push_back(utf8FromPath(entry.path().filename()));
    EXPECT_THAT(names,
                ::testing::UnorderedElementsAre("Gespräch über Ärger.npd", "Gespräch über Ärger (1).npd"));
    EXPECT_EQ(read(root / pathFromUtf8(name)), "an earlier export");
}

TEST_F(ClaimDownloadFile, KeepsAnUnsafeSuggestionInsideTheFolder) {
    const auto claimed = claimDownloadFile(root / "in", "../out.npd");
    ASSERT_TRUE(claimed) << claimed.failure().description;
    EXPECT_EQ(claimed.value(), root / "in" / ".._out.npd");
    // This is where "../out.npd" would have landed had it been joined to the folder unchanged.
    EXPECT_FALSE(fs::exists(root / "out.npd"));
}

TEST_F(ClaimDownloadFile, FailsWithTheReasonWhenTheFolderCannotBeMade) {
    // A regular file under the folder's name makes creating the folder fail whatever the user's
    // rights.
    write(root / "Downloads", "a file where the folder should be");
    const auto claimed = claimDownloadFile(root / "Downloads", "dialogue.npd");
    ASSERT_FALSE(claimed);
    EXPECT_THAT(claimed.failure().description, ::testing::HasSubstr("cannot create the download folder"));
    EXPECT_EQ(read(root / "Downloads"), "a file where the folder should be");
}

} // namespace
} // namespace kvx
