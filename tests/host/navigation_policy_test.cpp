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
    EXPECT_EQ(judgeNavigation("http://localhost:51730/", "http://localhost:5173"), refuse);
    EXPECT_EQ(judgeNavigation("kvx://localhost/", "http://localhost:5173"), refuse);
}

} // namespace
} // namespace kvx
