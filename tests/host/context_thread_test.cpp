#include "context_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

namespace kvx {
namespace {

struct ThreadFacts {
    std::size_t stackBytes = 0;
    std::string name;
    pthread_t id{};
};

ThreadFacts factsOfThisThread() {
    ThreadFacts facts;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &facts.stackBytes);
        pthread_attr_destroy(&attributes);
    }
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    facts.name = name;
    facts.id = pthread_self();
    return facts;
}

TEST(ContextThread, RunsTheJobOnAThreadOfItsOwnWithAn8MiBStackAndWaits) {
    ThreadFacts seen;
    const Status ran = runOnContextThread([&] { seen = factsOfThisThread(); });
    ASSERT_TRUE(ran) << ran.failure().description;
    EXPECT_EQ(seen.stackBytes, 8u * 1024 * 1024);
    EXPECT_EQ(seen.name, "gen-app-context");
    EXPECT_FALSE(pthread_equal(seen.id, pthread_self()));
}

TEST(ContextThread, ReportsTheSystemsReasonWhenTheThreadCannotBeMade) {
    bool ran = false;
    // Far more address space than the machine has: pthread_create refuses.
    const Status status = runOnThreadWithStack(std::size_t{1} << 46, "too-big", [&] { ran = true; });
    ASSERT_FALSE(status);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(status.failure().description.empty());
}

TEST(ContextThread, RefusesAStackSmallerThanTheSystemMinimum) {
    const Status status = runOnThreadWithStack(16, "tiny", [] {});
    ASSERT_FALSE(status);
    EXPECT_EQ(status.failure().description, "Invalid argument");
}

} // namespace
} // namespace kvx
