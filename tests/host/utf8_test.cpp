/*
 * Checks the repair of byte strings into valid UTF-8: well-formed sequences pass through unchanged
 * and each ill-formed piece becomes U+FFFD. How many replacements appear matters as much as where
 * they stand.
 */
#include "utf8.hpp"

#include <gtest/gtest.h>

namespace kvx {
namespace {

struct Utf8Case {
    std::string name;
    std::string input;
    std::string expected;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class ToValidUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ToValidUtf8, ReplacesEachMaximalIllFormedSubpartOnce) {
    EXPECT_EQ(toValidUtf8(GetParam().input), GetParam().expected);
}

const std::string R = "\xEF\xBF\xBD"; // U+FFFD

// A truncated sequence that was valid so far counts as one piece: E2 82 gives one replacement.
// After E0 the byte 80 is not allowed, so E0 80 AF has no valid beginning longer than one byte and
// gives three; the surrogate and the value above U+10FFFF fall apart in the same way. In the case
// cut short by "x", the letter itself must survive.
INSTANTIATE_TEST_SUITE_P(Sequences, ToValidUtf8,
                         ::testing::Values(Utf8Case{"ascii", "index.html", "index.html"},
                                           Utf8Case{"twoThreeFourBytes",
                                                    "\xC3\xA9\xE2\x80\xA8\xF0\x9F\x94\xA5",
                                                    "\xC3\xA9\xE2\x80\xA8\xF0\x9F\x94\xA5"},
                                           Utf8Case{"loneContinuation", "a\x80z", "a" + R + "z"},
                                           Utf8Case{"overlongTwoByte", "\xC0\xAF", R + R},
                                           Utf8Case{"overlongThreeByte", "\xE0\x80\xAF", R + R + R},
                                           Utf8Case{"surrogate", "\xED\xA0\x80", R + R + R},
                                           Utf8Case{"aboveUnicode", "\xF4\x90\x80\x80", R + R + R + R},
                                           Utf8Case{"truncatedAtEnd", "ok\xE2\x82", "ok" + R},
                                           Utf8Case{"truncatedBeforeAscii", "\xF0\x9F\x94x", R + "x"},
                                           Utf8Case{"invalidLead", "\xFF\xFE", R + R}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace kvx
