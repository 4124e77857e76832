/*
 * Checks the exact glob text anyCasePattern returns, then hands one result to fnmatch to confirm
 * that it matches file names as intended.
 */
#include "any_case_pattern.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fnmatch.h>
#endif

namespace kvx {
namespace {

TEST(AnyCasePattern, SpellsEachLetterBothWays) {
    EXPECT_EQ(anyCasePattern("*.npd"), "*.[nN][pP][dD]");
    // The letter as given comes first in its pair, so *.NPD and *.npd yield different text that
    // matches the same names.
    EXPECT_EQ(anyCasePattern("*.NPD"), "*.[Nn][Pp][Dd]");
    EXPECT_EQ(anyCasePattern("*.mp3"), "*.[mM][pP]3");
    EXPECT_EQ(anyCasePattern("*"), "*");
    // Letters already inside brackets stay as they are.
    EXPECT_EQ(anyCasePattern("*.[ch]"), "*.[ch]");
}

TEST(AnyCasePattern, MatchesEveryCasingOfTheExtensionAndNothingElse) {
#ifdef _WIN32
    GTEST_SKIP() << "no fnmatch on Windows; the pattern serves GTK's file dialog (Windows' ignores case)";
#else
    const std::string pattern = anyCasePattern("*.npd");
    for (const char* name : {"guard.npd", "GUARD.NPD", "Guard.Npd", "a.nPd"})
        EXPECT_EQ(fnmatch(pattern.c_str(), name, 0), 0) << name;
    for (const char* name : {"guard.npdx", "guard.txt", "npd", "guard.np"})
        EXPECT_NE(fnmatch(pattern.c_str(), name, 0), 0) << name;
#endif
}

} // namespace
} // namespace kvx
