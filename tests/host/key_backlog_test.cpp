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

} // namespace
} // namespace kvx
