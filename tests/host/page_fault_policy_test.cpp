#include "page_fault_policy.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace kvx {
namespace {

using namespace std::chrono_literals;
using enum PageFaultAnswer;

const PageFaultPolicy::Clock::time_point kStart{};

// Answers to faults at these offsets from the start.
std::vector<PageFaultAnswer> answersAt(std::initializer_list<std::chrono::milliseconds> offsets) {
    PageFaultPolicy policy;
    std::vector<PageFaultAnswer> answers;
    for (auto offset : offsets)
        answers.push_back(policy.onFault(kStart + offset));
    return answers;
}

TEST(PageFaultPolicy, ReloadsThreeFaultsWithinAMinuteAndGivesUpOnTheFourth) {
    EXPECT_EQ(answersAt({0ms, 1s, 2s, 3s}), (std::vector{reload, reload, reload, giveUp}));
    EXPECT_EQ(answersAt({0ms, 20s, 40s, 59'999ms}), (std::vector{reload, reload, reload, giveUp}));
}

TEST(PageFaultPolicy, FaultsOlderThanAMinuteNoLongerCount) {
    // The first fault is exactly a minute old when the fourth comes.
    EXPECT_EQ(answersAt({0ms, 30s, 45s, 60s}), (std::vector{reload, reload, reload, reload}));
    // A fault every 25 s, for ever: never more than three within any minute.
    PageFaultPolicy steady;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(steady.onFault(kStart + i * 25s), reload) << "fault " << i;
    // Four within a minute after a long quiet spell.
    EXPECT_EQ(answersAt({0ms, 10min, 10min + 1s, 10min + 2s, 10min + 3s}),
              (std::vector{reload, reload, reload, reload, giveUp}));
}

TEST(PageFaultPolicy, OnceGivenUpStaysGivenUp) {
    PageFaultPolicy policy;
    for (auto offset : {0s, 1s, 2s})
        policy.onFault(kStart + offset);
    EXPECT_EQ(policy.onFault(kStart + 3s), giveUp);
    EXPECT_EQ(policy.onFault(kStart + 1h), giveUp);
}

TEST(PageFaultLogLine, NamesTheProgramTheKindAndTheAnswer) {
    EXPECT_EQ(pageFaultLogLine("kvx-novaro", PageFaultKind::crashed, reload),
              "kvx-novaro: the page's process ended unexpectedly; loading the page again");
    EXPECT_EQ(pageFaultLogLine("kvx-novaro", PageFaultKind::exceededMemoryLimit, giveUp),
              "kvx-novaro: the page's process exceeded its memory limit; it failed too often, the page is "
              "not loaded again");
}

} // namespace
} // namespace kvx
