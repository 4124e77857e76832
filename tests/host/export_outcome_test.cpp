/*
 * Checks the text by which an export's result reaches the page and the user. exportOutcomeScript
 * turns a saved or failed export into JavaScript that dispatches a "kvx-export" event, and its
 * expected output is compared character by character. Since names and messages are placed inside
 * that script, a parameterized suite feeds it strings that could break out of a literal. The last
 * test covers the plain message builders, whose results may end up in the failed form.
 */
#include "export_outcome.hpp"

#include <gtest/gtest.h>

namespace kvx {
namespace {

TEST(ExportOutcomeScript, DispatchesTheSavedFileAndItsFolderToThePage) {
    // The id is written as a bare number and the names as quoted strings; the page can tell the
    // two forms apart by "ok".
    EXPECT_EQ(exportOutcomeScript(SavedExport{2, "dialogue (1).npd", "/home/ann/Downloads"}),
              R"(window.dispatchEvent(new CustomEvent("kvx-export", {detail: {"ok": true, "id": 2, )"
              R"("fileName": "dialogue (1).npd", "folder": "/home/ann/Downloads"}}));)");
}

TEST(ExportOutcomeScript, DispatchesAFailureWithItsMessage) {
    EXPECT_EQ(exportOutcomeScript(FailedExport{"Export failed: cannot create /x: Read-only file system"}),
              R"(window.dispatchEvent(new CustomEvent("kvx-export", {detail: {"ok": false, )"
              R"("message": "Export failed: cannot create /x: Read-only file system"}}));)");
}

struct HostileName {
    // Serves as the test's name suffix through the generator below, so it must be unique and free
    // of spaces and punctuation.
    std::string name;
    std::string text;
    // The expected JavaScript literal, with its enclosing quotes.
    std::string literal;
};

void PrintTo(const HostileName& c, std::ostream* os) {
    *os << c.name;
}

class ExportOutcomeStrings : public ::testing::TestWithParam<HostileName> {};

// File and folder names are the file system's: whatever they hold stays inside its string literal,
// in every field of both forms.
TEST_P(ExportOutcomeStrings, StayInsideTheirLiteral) {
    const auto& c = GetParam();
    EXPECT_EQ(
        exportOutcomeScript(SavedExport{1, c.text, "/f"}),
        R"(window.dispatchEvent(new CustomEvent("kvx-export", {detail: {"ok": true, "id": 1, "fileName": )" +
            c.literal + R"(, "folder": "/f"}}));)");
    EXPECT_EQ(exportOutcomeScript(SavedExport{1, "a.npd", c.text}),
              R"(window.dispatchEvent(new CustomEvent("kvx-export", {detail: {"ok": true, "id": 1, )"
              R"("fileName": "a.npd", "folder": )" +
                  c.literal + "}}));");
    EXPECT_EQ(exportOutcomeScript(FailedExport{c.text}),
              R"(window.dispatchEvent(new CustomEvent("kvx-export", {detail: {"ok": false, "message": )" +
                  c.literal + "}}));");
}

INSTANTIATE_TEST_SUITE_P(Names, ExportOutcomeStrings,
                         ::testing::Values(HostileName{"quotes", R"(a"}}));alert(1);//.npd)",
                                                       R"("a\"}}));alert(1);//.npd")"},
                                           HostileName{"backslash", R"(C:\dir\")", R"("C:\\dir\\\"")"},
                                           HostileName{"scriptEnd", "</script><b>.npd",
                                                       R"("\u003c/script\u003e\u003cb\u003e.npd")"},
                                           HostileName{"lineSeparator",
                                                       "a\xE2\x80\xA8"
                                                       "b.npd",
                                                       R"("a\u2028b.npd")"},
                                           HostileName{"newline", "a\nb", R"("a\u000ab")"},
                                           HostileName{"notUtf8", "d\xFF.npd", "\"d\xEF\xBF\xBD.npd\""},
                                           HostileName{"umlaut",
                                                       "Gespr\xC3\xA4"
                                                       "ch.npd",
                                                       "\"Gespr\xC3\xA4"
                                                       "ch.npd\""}),
                         [](const auto& info) { return info.param.name; });

TEST(ExportOutcomeMessages, SayWhatFailedAndWhere) {
    EXPECT_EQ(exportFailedMessage("cannot create /ro/dialogue.npd: Read-only file system"),
              "Export failed: cannot create /ro/dialogue.npd: Read-only file system");
    EXPECT_EQ(cannotWriteReason("/d/dialogue.npd", "Cannot write destination file.", false),
              "cannot write to /d/dialogue.npd (Cannot write destination file.)");
    // With the flag set, the full disk is named in place of the given reason, which does not
    // mention it.
    EXPECT_EQ(cannotWriteReason("/full/dialogue.npd", "Cannot write destination file.", true),
              "cannot write to /full/dialogue.npd (the disk is full)");
    // Without a reason the parentheses go too, as does the colon in the folder message below.
    EXPECT_EQ(cannotWriteReason("/d/dialogue.npd", "", false), "cannot write to /d/dialogue.npd");
    EXPECT_EQ(cannotOpenFolderMessage("/home/ann/Downloads", "No application is registered"),
              "Cannot open the folder /home/ann/Downloads: No application is registered");
    EXPECT_EQ(cannotOpenFolderMessage("/home/ann/Downloads", ""),
              "Cannot open the folder /home/ann/Downloads");
}

} // namespace
} // namespace kvx
