#include "content_security_policy.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kvx {
namespace {

// --- Joining the lines of the policy file.

struct JoinCase {
    std::string name;
    std::string lines;
    std::string header;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

class PolicyHeaderValue : public ::testing::TestWithParam<JoinCase> {};

TEST_P(PolicyHeaderValue, JoinsTheDirectiveLines) {
    EXPECT_EQ(policyHeaderValue(GetParam().lines), GetParam().header);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PolicyHeaderValue,
    ::testing::Values(JoinCase{"nothing", "", ""},
                      JoinCase{"one line with its end", "default-src 'none'\n", "default-src 'none'"},
                      JoinCase{"no end after the last line", "a 'none'\nb 'self'", "a 'none'; b 'self'"},
                      JoinCase{"comments and blank lines are left out", "# why\n\na x\n   \n# more\nb y\n",
                               "a x; b y"},
                      JoinCase{"an indented comment too", "a x\n   # note\nb y", "a x; b y"},
                      JoinCase{"blanks and CR around a line go", "  a x \t\r\n\tb y\r\n", "a x; b y"},
                      JoinCase{"only comments", "# one\n# two\n", ""},
                      JoinCase{"a # inside a line stays", "a https://x.test/#y\n", "a https://x.test/#y"}));

// --- The policy the program ships.

using Directives = std::map<std::string, std::vector<std::string>>;

// Splits the header value into directive names and their sources; fails on a repeated name
// (browsers keep the first and silently drop the rest).
Directives parsePolicy(const std::string& header) {
    Directives directives;
    std::stringstream parts(header);
    std::string part;
    while (std::getline(parts, part, ';')) {
        std::stringstream words(part);
        std::string name;
        if (!(words >> name))
            continue;
        EXPECT_FALSE(directives.contains(name)) << name << " appears twice";
        auto& sources = directives[name];
        for (std::string source; words >> source;)
            sources.push_back(source);
    }
    return directives;
}

const Directives& shipped() {
    static const Directives directives = parsePolicy(contentSecurityPolicy());
    return directives;
}

std::vector<std::string> sourcesOf(const std::string& directive) {
    const auto found = shipped().find(directive);
    return found == shipped().end() ? std::vector<std::string>{"(missing)"} : found->second;
}

// What the scheme ("https") and host of a URL would be matched against: "https://host".
std::string originOf(const std::string& url) {
    const auto hostStart = url.find("://") + 3;
    return url.substr(0, url.find_first_of("/?#", hostStart));
}

bool allows(const std::string& directive, const std::string& url) {
    for (const auto& source : sourcesOf(directive)) {
        if (source == originOf(url))
            return true;
    }
    return false;
}

TEST(ShippedPolicy, IsOneHeaderLineOfOnePolicy) {
    const std::string& header = contentSecurityPolicy();
    EXPECT_FALSE(header.empty());
    // A comma starts a second policy; line breaks end the header.
    EXPECT_EQ(header.find_first_of(",\r\n"), std::string::npos) << header;
}

TEST(ShippedPolicy, NamesOnlyDirectivesBrowsersKnow) {
    // A misspelt directive is ignored without a word, leaving its resources to default-src.
    const std::set<std::string> known = {
        "default-src", "script-src",      "style-src",       "font-src",       "img-src",
        "connect-src", "media-src",       "object-src",      "frame-src",      "child-src",
        "worker-src",  "manifest-src",    "base-uri",        "form-action",    "frame-ancestors",
        "sandbox",     "script-src-elem", "script-src-attr", "style-src-elem", "style-src-attr"};
    for (const auto& [name, sources] : shipped()) {
        EXPECT_TRUE(known.contains(name)) << name;
        EXPECT_FALSE(sources.empty()) << name << " has no source: it would allow nothing by accident";
    }
}

TEST(ShippedPolicy, AllowsNothingThatIsNotNamed) {
    EXPECT_EQ(sourcesOf("default-src"), std::vector<std::string>{"'none'"});
}

TEST(ShippedPolicy, RunsOnlyThePagesOwnScript) {
    EXPECT_EQ(sourcesOf("script-src"), std::vector<std::string>{"'self'"});
}

TEST(ShippedPolicy, ShutsPluginsFramesBaseChangesAndForms) {
    for (const std::string directive :
         {"object-src", "frame-src", "frame-ancestors", "base-uri", "form-action"})
        EXPECT_EQ(sourcesOf(directive), std::vector<std::string>{"'none'"}) << directive;
}

TEST(ShippedPolicy, NamesEachOtherSourceAsOneHttpsOrigin) {
    // No keyword that lets inline code or eval in, no wildcard, no scheme of its own (data:,
    // blob:, https:), no plain http, no path that a redirect would ignore anyway.
    const std::regex httpsOrigin(R"(https://[a-z0-9-]+(\.[a-z0-9-]+)+)");
    for (const auto& [name, sources] : shipped()) {
        for (const auto& source : sources) {
            if (source == "'none'" || source == "'self'")
                continue;
            EXPECT_TRUE(std::regex_match(source, httpsOrigin)) << name << " allows " << source;
        }
    }
}

// The built page's head names the web font service: its style sheets and the font host.
TEST(ShippedPolicy, LetsTheBuiltPagesHeadLoad) {
    std::ifstream file(std::string(KVX_DIST_DIR) + "/index.html");
    ASSERT_TRUE(file) << "no built page in " << KVX_DIST_DIR;
    const std::string html{std::istreambuf_iterator<char>(file), {}};
    const std::regex link(R"(<link\b[^>]*>)");
    const std::regex rel(R"re(\brel="([^"]*)")re");
    const std::regex href(R"re(\bhref="(https?://[^"]*)")re");
    int outside = 0;
    for (auto tag = std::sregex_iterator(html.begin(), html.end(), link); tag != std::sregex_iterator();
         ++tag) {
        const std::string text = tag->str();
        std::smatch relation, address;
        if (!std::regex_search(text, address, href) || !std::regex_search(text, relation, rel))
            continue;
        ++outside;
        const std::string url = address[1];
        if (relation[1] == "stylesheet")
            EXPECT_TRUE(allows("style-src", url)) << url;
        else
            EXPECT_TRUE(allows("style-src", url) || allows("font-src", url)) << relation[1] << " " << url;
    }
    EXPECT_GE(outside, 1) << "found no outside link in the head: is this the built page?";
}

} // namespace
} // namespace kvx
