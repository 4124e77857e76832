/*
 * Pins down what the web view may do with an address: load it, refuse it or hand it over as a
 * download. The two-argument form judges the address alone against the application's origin; the
 * four-argument form also weighs what caused the navigation and whether the host itself asked for
 * it. Both are plain calls without shared state, so each case stands alone.
 */
#include "navigation_policy.hpp"

#include <gtest/gtest.h>

namespace kvx {
namespace {

struct NavigationCase {
    std::string uri;
    NavigationVerdict verdict;
};

void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << '"' << c.uri << '"';
}

class JudgeNavigation : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(JudgeNavigation, KeepsTheViewOnTheAppOrigin) {
    // The origin has no trailing slash, which is why an address that ends right after the host
    // must be accepted as well.
    EXPECT_EQ(judgeNavigation(GetParam().uri, "kvx://localhost"), GetParam().verdict) << GetParam().uri;
}

using enum NavigationVerdict;

INSTANTIATE_TEST_SUITE_P(
    Uris, JudgeNavigation,
    ::testing::Values(NavigationCase{"kvx://localhost/index.html", allow},
                      NavigationCase{"kvx://localhost/editor?x=1#top", allow},
                      NavigationCase{"kvx://localhost", allow}, NavigationCase{"KVX://LocalHost/", allow},
                      NavigationCase{"kvx://localhost.example.com/", refuse},
                      NavigationCase{"kvx://localhost@example.com/", refuse},
                      NavigationCase{"kvx://localhost:8080/", refuse}, NavigationCase{"kvx://other/", refuse},
                      NavigationCase{"file:///home/user/dialogue.npd", refuse},
                      NavigationCase{"https://example.com/", refuse},
                      NavigationCase{"http://localhost/index.html", refuse},
                      NavigationCase{"javascript:alert(1)", refuse}, NavigationCase{"about:blank", refuse},
                      NavigationCase{"", refuse},
                      NavigationCase{"data:text/plain;charset=utf-8,NPCName%3A%20Narrator", download},
                      NavigationCase{"DATA:text/html,<h1>x</h1>", download},
                      NavigationCase{"blob:kvx://localhost/5b0c", download}));

TEST(JudgeNavigation, FollowsTheOriginItIsGiven) {
    EXPECT_EQ(judgeNavigation("http://localhost:5173/", "http://localhost:5173"), allow);
    // Port 51730 begins with the digits of 5173, so a bare prefix test would let it through.
    EXPECT_EQ(judgeNavigation("http://localhost:51730/", "http://localhost:5173"), refuse);
    EXPECT_EQ(judgeNavigation("kvx://localhost/", "http://localhost:5173"), refuse);
}

// The expected verdict applies to an address inside the origin only; the test itself expects a
// refusal for the outside address in every case.
struct CausedCase {
    NavigationCause cause;
    bool hostLoad;
    NavigationVerdict onOrigin;
};

class JudgeCausedNavigation : public ::testing::TestWithParam<CausedCase> {};

// Reloads, history steps and form submissions would throw the document away: only the host's
// own load passes. Leaving the origin is refused whatever the cause.
TEST_P(JudgeCausedNavigation, LetsOnlyTheHostReloadOrStepThroughHistory) {
    const auto [cause, hostLoad, onOrigin] = GetParam();
    EXPECT_EQ(judgeNavigation("kvx://localhost/index.html", "kvx://localhost", cause, hostLoad), onOrigin);
    EXPECT_EQ(judgeNavigation("https://example.com/", "kvx://localhost", cause, hostLoad), refuse);
}

// The host flag changes the outcome for reload, history and form submission, and makes no
// difference for a link or script. Each cause appears with both values of the flag.
INSTANTIATE_TEST_SUITE_P(Causes, JudgeCausedNavigation,
                         ::testing::Values(CausedCase{NavigationCause::linkOrScript, false, allow},
                                           CausedCase{NavigationCause::linkOrScript, true, allow},
                                           CausedCase{NavigationCause::reload, false, refuse},
                                           CausedCase{NavigationCause::reload, true, allow},
                                           CausedCase{NavigationCause::backOrForward, false, refuse},
                                           CausedCase{NavigationCause::backOrForward, true, allow},
                                           CausedCase{NavigationCause::formSubmission, false, refuse},
                                           CausedCase{NavigationCause::formSubmission, true, allow}));

// A blob: address is not a page on the origin, so this shows that weighing the cause does not turn
// an export into a refusal.
TEST(JudgeCausedNavigation, ALinkToASavedFileStillDownloads) {
    EXPECT_EQ(
        judgeNavigation("blob:kvx://localhost/5b0c", "kvx://localhost", NavigationCause::linkOrScript, false),
        download);
}

} // namespace
} // namespace kvx
