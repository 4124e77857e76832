/*
 * Checks how a request path is turned into an embedded file, first against the real generated
 * table and then against small tables made in memory. The real-table cases read their expected
 * names and bytes from the built folder while the tests run, so new hashed asset names need no
 * edit here, but table and folder must come from the same build. The small tables hold compressed
 * or deliberately damaged streams under just the keys a rule needs, most often with /index.html as
 * the last resort. The final group feeds escapes straight to the path decoder, without a table.
 */
#include "brotli_fixture.hpp"
#include "lookup_resource.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kvx {
namespace {

namespace fs = std::filesystem;
using testing::brotliStream;
using testing::bytesOf;
using testing::readFileBytes;

const fs::path kDist = KVX_DIST_DIR;

// The asset of dist/assets with this extension (Vite names them index-XXXXXXXX.ext).
std::string assetKey(const std::string& extension) {
    // With an error_code the iterator becomes an end iterator when the folder is missing, so the
    // loop is skipped and the placeholder below is returned. The throwing form would fail while
    // the parameters are still being collected, before a test can report it.
    std::error_code error;
    for (const auto& item : fs::directory_iterator(kDist / "assets", error)) {
        // The extension includes its dot, so callers pass ".js", and a name such as "x.js.map"
        // does not match. The first match wins and directory order is unspecified, so these cases
        // count on one file per extension.
        if (item.path().extension() == extension)
            return "/assets/" + item.path().filename().string();
    }
    // A missing asset fails the cases that use it, not the whole test program.
    return "/assets/(no " + extension + " file in " + kDist.string() + ")";
}

// --- The real table, generated from the current dist/.

TEST(EmbeddedResources, HoldsEveryFileOfTheBuiltPageSortedByKey) {
    std::vector<std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(kDist)) {
        // Folders have no entry of their own. The generic form keeps "/" as separator on every
        // platform, so dist/assets/a.js becomes "/assets/a.js".
        if (item.is_regular_file())
            files.push_back("/" + item.path().lexically_relative(kDist).generic_string());
    }
    // Only the disk side is sorted, because directory order is unspecified. The table's keys are
    // compared in the order they are stored, so an unsorted table fails as surely as an incomplete
    // one.
    std::sort(files.begin(), files.end());
    std::vector<std::string> keys;
    for (const auto& entry : embeddedResources().entries())
        keys.emplace_back(entry.key);
    EXPECT_EQ(keys, files);
}

TEST(EmbeddedResources, EveryEntryDecodesToExactlyTheFileItCameFrom) {
    for (const auto& entry : embeddedResources().entries()) {
        const auto answer = lookupResource(embeddedResources(), entry.key);
        ASSERT_TRUE(answer) << entry.key;
        // The leading "/" has to go: joined to kDist with it, the key would count as an absolute
        // path and replace the folder.
        const auto file = readFileBytes(kDist / std::string(entry.key.substr(1)));
        EXPECT_EQ(answer->bytes.size(), file.size()) << entry.key;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full; the key
        // in the message says which one differs.
        EXPECT_TRUE(answer->bytes == file) << entry.key;
        // The comparison is strict, so a file that compression cannot shrink, an empty one
        // included, fails here.
        EXPECT_LT(entry.stored.size(), file.size()) << entry.key << " is not compressed";
    }
}

struct RealCase {
    std::string path;
    std::string expectedFile; // relative to dist/
    std::string contentType;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RealCase. Failures then show the path in place of raw bytes.
void PrintTo(const RealCase& c, std::ostream* os) {
    *os << '"' << c.path << '"';
}

class LookupInRealTable : public ::testing::TestWithParam<RealCase> {};

TEST_P(LookupInRealTable, AnswersWithTheFileAndItsContentType) {
    const RealCase& c = GetParam();
    const auto answer = lookupResource(embeddedResources(), c.path);
    ASSERT_TRUE(answer) << c.path;
    EXPECT_EQ(answer->contentType, c.contentType) << c.path;
    EXPECT_TRUE(answer->bytes == readFileBytes(kDist / c.expectedFile)) << c.path;
}

std::vector<RealCase> realCases() {
    const std::string js = assetKey(".js");
    const std::string css = assetKey(".css");
    // The placeholder from assetKey() also starts with "/assets/", so this substr is in range even
    // when no stylesheet was built.
    const std::string cssName = css.substr(std::string("/assets/").size());
    // Five spellings of the index come first, then the two assets under their exact keys and with
    // the slash escaped in upper and lower case. The rest match no entry and get the page, so the
    // page's own routes such as /editor work. "/../../etc/passwd" is just another key that is not
    // in the table.
    return {
        {"/", "index.html", "text/html"},
        {"", "index.html", "text/html"},
        {"/index.html", "index.html", "text/html"},
        {"/index", "index.html", "text/html"},
        {"/index/", "index.html", "text/html"},
        {js, js.substr(1), "text/javascript"},
        {css, css.substr(1), "text/css"},
        {"/assets%2F" + cssName, css.substr(1), "text/css"},
        {"/assets%2f" + cssName, css.substr(1), "text/css"},
        {"/editor", "index.html", "text/html"},
        {"/front_page", "index.html", "text/html"},
        {"/assets/", "index.html", "text/html"},
        {"/assets", "index.html", "text/html"},
        {"/assets/index-missing.js", "index.html", "text/html"},
        {"/%FF%FE", "index.html", "text/html"},
        {"/../../etc/passwd", "index.html", "text/html"},
    };
}

INSTANTIATE_TEST_SUITE_P(PathsOfThePage, LookupInRealTable, ::testing::ValuesIn(realCases()),
                         [](const auto& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores. The index keeps them apart and gives the empty path a
                             // usable name: "/" becomes "path0__", "" becomes "path1_".
                             std::string name = "path" + std::to_string(info.index) + "_";
                             for (const char c : info.param.path)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// --- Small tables that show one rule each.

struct Fixture {
    // The fixture keeps the keys and streams that its entries are made from, so the tests keep it
    // alive for as long as they use the table.
    std::vector<std::string> keys;
    std::vector<std::vector<std::uint8_t>> streams;
    std::vector<ResourceEntry> entries;

    // Entries must be given in key order.
    void add(std::string key, std::vector<std::uint8_t> stream) {
        keys.push_back(std::move(key));
        streams.push_back(std::move(stream));
    }
    ResourceTable table() {
        // Starting from an empty list lets table() be called again without doubling the entries.
        // Call it after the last add(), since later additions do not reach entries already built.
        entries.clear();
        for (std::size_t i = 0; i < keys.size(); ++i)
            entries.push_back({keys[i], streams[i]});
        return ResourceTable{entries};
    }
};

std::string text(const std::optional<Resource>& answer) {
    // An absent answer becomes a readable word, so a comparison with the expected text fails with
    // a clear message and nothing empty is dereferenced.
    return answer ? std::string(answer->bytes.begin(), answer->bytes.end()) : "<missing>";
}

const char* const kPage = "<!DOCTYPE html><title>page</title>";

TEST(LookupResource, ACorruptStreamCountsAsMissingAndTheNextCandidateAnswers) {
    Fixture f;
    // The exact key is tried first and exists, but does not decode. The lookup must go on to
    // "/guide.html" and not jump straight to the page, which is in the table to show the
    // difference.
    f.add("/guide", bytesOf("this is not brotli at all"));
    f.add("/guide.html", brotliStream("<!doctype html>guide"));
    f.add("/index.html", brotliStream(kPage));
    EXPECT_EQ(text(lookupResource(f.table(), "/guide")), "<!doctype html>guide");
}

TEST(LookupResource, DamagedStreamsFallBackToThePage) {
    const auto good = brotliStream("body { color: amber; }");
    // Half a stream stops before its end marker, while the next variant is a complete stream with
    // one byte too many. Both must be refused, although a decoder could already have produced some
    // output.
    auto truncated = std::vector<std::uint8_t>(good.begin(), good.begin() + long(good.size() / 2));
    auto trailing = good;
    trailing.push_back(0x42);
    // Brotli has no checksum, so damage shows only where it breaks the stream's structure.
    for (const auto& damaged :
         {truncated, trailing, bytesOf("plain text, not a stream"), std::vector<std::uint8_t>{}}) {
        Fixture f;
        f.add("/index.html", brotliStream(kPage));
        f.add("/style.css", damaged);
        const auto answer = lookupResource(f.table(), "/style.css");
        EXPECT_EQ(text(answer), kPage);
        // The type belongs to what is served, not to what was asked for: a .css request answered
        // with the page must not be labelled text/css.
        EXPECT_EQ(answer->contentType, "text/html");
    }
}

TEST(LookupResource, NothingAnswersWhenThePageItselfIsMissingOrCorrupt) {
    Fixture missing;
    // The table is not empty, so this shows that an unrelated file never stands in for the page.
    missing.add("/a.css", brotliStream("a{}"));
    EXPECT_FALSE(lookupResource(missing.table(), "/b.css"));

    Fixture corrupt;
    corrupt.add("/index.html", bytesOf("garbage"));
    EXPECT_FALSE(lookupResource(corrupt.table(), "/"));
}

TEST(LookupResource, TriesTheFolderIndexBeforeThePage) {
    Fixture f;
    f.add("/docs/index.html", brotliStream("<html>docs"));
    f.add("/index.html", brotliStream(kPage));
    auto table = f.table();
    // "/docs" and "/docs/" both end at "/docs/index.html", ahead of the page. With two slashes one
    // is left over, and no folder index matches.
    EXPECT_EQ(text(lookupResource(table, "/docs")), "<html>docs");
    EXPECT_EQ(text(lookupResource(table, "/docs/")), "<html>docs");
    // Only one trailing "/" goes.
    EXPECT_EQ(text(lookupResource(table, "/docs//")), kPage);
}

TEST(LookupResource, PercentDecodesBeforeLookingUpAndReplacesInvalidUtf8) {
    Fixture f;
    // The key holds decoded UTF-8, as the lookup compares after decoding. In the last key EF BF BD
    // is U+FFFD, which is what the lone byte FF from "%FF" turns into.
    f.add("/caf\xC3\xA9.txt", brotliStream("coffee"));
    f.add("/index.html", brotliStream(kPage));
    f.add("/odd\xEF\xBF\xBD.txt", brotliStream("replaced"));
    auto table = f.table();
    EXPECT_EQ(text(lookupResource(table, "/caf%C3%A9.txt")), "coffee");
    EXPECT_EQ(text(lookupResource(table, "/odd%FF.txt")), "replaced");
}

TEST(LookupResource, RecognisesThePageByItsContentAndOtherFilesByExtension) {
    Fixture f;
    f.add("/app.js", brotliStream("export {};"));
    // Leading white space and an upper-case doctype must not hide the page. In notes.txt the
    // content outweighs the extension, while app.js has no HTML opening and so goes by its name.
    f.add("/index.html", brotliStream("\n  <!DOCTYPE HTML><p>page"));
    f.add("/notes.txt", brotliStream("<html><p>a page under another name"));
    auto table = f.table();
    EXPECT_EQ(lookupResource(table, "/app.js")->contentType, "text/javascript");
    EXPECT_EQ(lookupResource(table, "/index.html")->contentType, "text/html");
    EXPECT_EQ(lookupResource(table, "/notes.txt")->contentType, "text/html");
    EXPECT_EQ(lookupResource(table, "/nowhere")->contentType, "text/html");
}

TEST(LookupResource, DecodesStreamsMuchLargerThanTheirStoredSize) {
    const std::string big(300'000, 'x');
    Fixture f;
    f.add("/big.js", brotliStream(big));
    f.add("/index.html", brotliStream(kPage));
    auto table = f.table();
    // This guards the premise: 300,000 bytes stored in fewer than 100 is a ratio above 3000, so an
    // output buffer sized as a small multiple of the input would be too short.
    ASSERT_LT(f.streams[0].size(), 100u);
    EXPECT_EQ(lookupResource(table, "/big.js")->bytes.size(), big.size());
}

struct DecodeCase {
    std::string path;
    std::string decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << '"' << c.path << '"';
}

class PercentDecodePath : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecodePath, Decodes) {
    EXPECT_EQ(percentDecodePath(GetParam().path), GetParam().decoded);
}

// Broken escapes such as "%4" and "%zz" stay as written. Decoding is a single pass: "%25%32%46"
// gives "%2F" and not "/". UTF-8 is repaired after the bytes are joined, so "%C3%A9" survives as
// one character while the "%E9" behind it is replaced.
INSTANTIATE_TEST_SUITE_P(Escapes, PercentDecodePath,
                         ::testing::Values(DecodeCase{"/plain", "/plain"}, DecodeCase{"/a%2Fb", "/a/b"},
                                           DecodeCase{"/a%2fb", "/a/b"}, DecodeCase{"/sp%20ace", "/sp ace"},
                                           DecodeCase{"/%E2%9C%93", "/\xE2\x9C\x93"}, DecodeCase{"/%", "/%"},
                                           DecodeCase{"/%4", "/%4"}, DecodeCase{"/%zz", "/%zz"},
                                           DecodeCase{"/%25%32%46", "/%2F"},
                                           DecodeCase{"/%FF", "/\xEF\xBF\xBD"},
                                           DecodeCase{"/%C3", "/\xEF\xBF\xBD"},
                                           DecodeCase{"/%C3%A9%E9", "/\xC3\xA9\xEF\xBF\xBD"}));

} // namespace
} // namespace kvx
