#include "key_backlog.hpp"

#include <gtest/gtest.h>

namespace kvx {
namespace {

TEST(KeyBacklog, APointerEventWaitsWhileKeysAreOnTheirWay) {
    KeyBacklog keys;
    EXPECT_FALSE(keys.mustWait(false));
    keys.keyPassedOn(); // press
    keys.keyPassedOn(); // release
    EXPECT_TRUE(keys.mustWait(false));
    keys.keyTaken();
    EXPECT_TRUE(keys.mustWait(false));
    EXPECT_FALSE(keys.keysArrived());
    keys.keyTaken();
    EXPECT_TRUE(keys.keysArrived());
    EXPECT_FALSE(keys.mustWait(false));
}

TEST(KeyBacklog, KeepsTheOrderBehindHeldEvents) {
    const KeyBacklog keys;
    // The release after a held press waits too, though no key is waiting any more.
    EXPECT_TRUE(keys.mustWait(true));
}

TEST(KeyBacklog, KeysThePlatformNeverPassedOnChangeNothing) {
    KeyBacklog keys;
    keys.keyTaken();
    keys.keyTaken();
    keys.keyPassedOn();
    EXPECT_TRUE(keys.mustWait(false));
    keys.keyTaken();
    EXPECT_FALSE(keys.mustWait(false));
}

TEST(KeyBacklog, ANewPageStartsWithNothingWaiting) {
    KeyBacklog keys;
    keys.keyPassedOn();
    keys.forget();
    EXPECT_TRUE(keys.keysArrived());
    EXPECT_FALSE(keys.mustWait(false));
}

TEST(RecentKeys, KnowsAKeyHandedBackAfterOthers) {
    RecentKeys keys;
    const KeyStroke press{1, 1000, 38};
    const KeyStroke release{2, 1001, 38};
    EXPECT_FALSE(keys.contains(press));
    keys.add(press);
    keys.add(release);
    keys.add(KeyStroke{1, 1002, 39});
    EXPECT_TRUE(keys.contains(press));
    EXPECT_TRUE(keys.contains(release));
    // The same key pressed again later, or another key at the same moment, is a new key.
    EXPECT_FALSE(keys.contains(KeyStroke{1, 1010, 38}));
    EXPECT_FALSE(keys.contains(KeyStroke{1, 1000, 40}));
}

TEST(RecentKeys, ForgetsTheOldestOnceFull) {
    RecentKeys keys;
    const KeyStroke first{1, 1, 10};
    keys.add(first);
    for (std::uint32_t time = 2; time <= 32; ++time)
        keys.add(KeyStroke{1, time, 10});
    EXPECT_TRUE(keys.contains(first));
    keys.add(KeyStroke{1, 33, 10});
    EXPECT_FALSE(keys.contains(first));
}

} // namespace
} // namespace kvx
