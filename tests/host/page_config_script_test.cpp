/*
 * Checks the script that passes the API key to the page. The key is first written as a string
 * literal that stays closed in both JavaScript and an HTML script element, then placed in an
 * assignment to a global object.
 */
#include "page_config_script.hpp"

#include <gtest/gtest.h>

namespace kvx {
namespace {

struct EscapeCase {
    std::string name;
    std::string key;
    std::string literal;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptSafeJsonString : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ScriptSafeJsonString, WritesTheKeyAsOneClosedLiteral) {
    EXPECT_EQ(toScriptSafeJsonString(GetParam().key), GetParam().literal);
}

// Besides quotes and backslashes, "<" and ">" are escaped so that "</script>" or "<!--" in a key
// cannot affect the surrounding HTML. U+2028 and U+2029 are escaped as line separators, while
// their neighbour U+2027 stays. That literal is split before "b" because a hex escape would take
// the letter as another digit. The controls case passes its length, 9, since the string contains a
// zero byte that would otherwise end it.
INSTANTIATE_TEST_SUITE_P(Keys, ScriptSafeJsonString,
                         ::testing::Values(EscapeCase{"empty", "", R"("")"},
                                           EscapeCase{"plain", "AIzaSyA-1_b", R"("AIzaSyA-1_b")"},
                                           EscapeCase{"quote", R"(a"};alert(1);//)", R"("a\"};alert(1);//")"},
                                           EscapeCase{"backslash", R"(a\"b)", R"("a\\\"b")"},
                                           EscapeCase{"scriptEnd", "</script><script>x",
                                                      R"("\u003c/script\u003e\u003cscript\u003ex")"},
                                           EscapeCase{"htmlComment", "<!--", R"("\u003c!--")"},
                                           EscapeCase{"lineSeparators",
                                                      "a\xE2\x80\xA8"
                                                      "b\xE2\x80\xA9",
                                                      R"("a\u2028b\u2029")"},
                                           EscapeCase{"controls", std::string("a\nb\r\t\0c\x1f\x7f", 9),
                                                      R"("a\u000ab\u000d\u0009\u0000c\u001f\u007f")"},
                                           EscapeCase{"otherUnicodeStays", "\xC3\xA9\xE2\x80\xA7",
                                                      "\"\xC3\xA9\xE2\x80\xA7\""},
                                           EscapeCase{"invalidUtf8", "k\xFF", "\"k\xEF\xBF\xBD\""}),
                         [](const auto& info) { return info.param.name; });

TEST(PageConfigScript, SetsTheGlobalConfigWithTheKey) {
    // Only the quote inside the key is escaped; those that delimit the value come from the literal
    // itself.
    EXPECT_EQ(pageConfigScript("k\"1"), R"(globalThis.__KVX_CONFIG__ = {"apiKey": "k\"1"};)");
}

} // namespace
} // namespace kvx
