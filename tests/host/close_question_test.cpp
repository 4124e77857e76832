/*
 * Tests three parts of the close question: reading the page's messages, the script that puts the
 * question to the page, and CloseGuard, which decides whether the window closes. A close request
 * yields askPage and a serial; the answer or the timeout bearing that serial then gives closeNow
 * or keepOpen. After an at-stake answer the guard waits for the writer's own message, closeNow or
 * cancelled, which needs no matching serial. Each guard test builds its own guard and drives it in
 * that order.
 */
#include "close_question.hpp"

#include <gtest/gtest.h>

namespace kvx {
namespace {

using Kind = PageCloseMessage::Kind;

// Adds the quotes of a JSON string but escapes nothing, so a text holding a quote or a backslash
// would not come out as valid JSON.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The serial ties an answer to one question: tests pass askedSerial() for the open question and
// another number for a stale or invented one.
PageCloseMessage answer(std::uint32_t serial, bool atStake) {
    return {atStake ? Kind::atStake : Kind::nothingAtStake, serial};
}

TEST(ReadCloseMessage, ReadsTheFourMessagesOfThePage) {
    const auto atStake = readCloseMessage(quoted("kvx-close-answer 3 at-stake"));
    ASSERT_TRUE(atStake);
    EXPECT_EQ(atStake->kind, Kind::atStake);
    EXPECT_EQ(atStake->serial, 3u);
    // 4294967295 is 2^32 - 1, the largest serial 32 bits can hold; one more is among the refused
    // texts below.
    const auto nothing = readCloseMessage(quoted("kvx-close-answer 4294967295 nothing-at-stake"));
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->kind, Kind::nothingAtStake);
    EXPECT_EQ(nothing->serial, 4294967295u);
    EXPECT_EQ(readCloseMessage(quoted("kvx-close-now"))->kind, Kind::closeNow);
    EXPECT_EQ(readCloseMessage(quoted("kvx-close-cancelled"))->kind, Kind::cancelled);
}

// The parameter is the raw message with its JSON quotes, so a case can also break the JSON itself.
class NoCloseMessage : public ::testing::TestWithParam<std::string> {};

TEST_P(NoCloseMessage, IsRefused) {
    EXPECT_FALSE(readCloseMessage(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(ReadCloseMessage, NoCloseMessage,
                         ::testing::Values("7",             // an export's id, for "[ Open Folder ]"
                                           "kvx-close-now", // not JSON
                                           "\"kvx-close-now \"", "\"KVX-CLOSE-NOW\"",
                                           "\"kvx-close-now\\u0000\"", "{\"close\":true}", "\"\"", "\"",
                                           "\"kvx-close-answer  at-stake\"",   // no serial
                                           "\"kvx-close-answer -1 at-stake\"", // no sign
                                           "\"kvx-close-answer +1 at-stake\"",
                                           "\"kvx-close-answer 4294967296 at-stake\"", // beyond 32 bits
                                           "\"kvx-close-answer 1 maybe\"", "\"kvx-close-answer 1\"",
                                           "\"kvx-close-answer 1 at-stake \"",
                                           "\"kvx-close-answer 0x1 at-stake\""));

// The script is only searched as text, never run, so rewording it breaks these checks even where
// its behaviour stays the same.
TEST(CloseQuestionScript, CallsThePageFunctionAndPostsTheAnswerWithItsSerial) {
    const std::string script = closeQuestionScript(12, "kvxOpenFolder");
    EXPECT_NE(script.find(R"(handlers["kvxOpenFolder"])"), std::string::npos);
    EXPECT_NE(script.find(R"(globalThis["kvxCloseRequested"])"), std::string::npos);
    // The space after 12 matters: joined with the word that follows, it gives "kvx-close-answer 12
    // at-stake", the form readCloseMessage accepts.
    EXPECT_NE(script.find(R"(channel.postMessage("kvx-close-answer 12 " + (atStake ? "at-stake" : )"
                          R"("nothing-at-stake"));)"),
              std::string::npos);
    // Only a plain true shows the question.
    EXPECT_NE(script.find("answer(question() === true)"), std::string::npos);
}

TEST(CloseQuestionScript, WaitsForAPageStillStartingWithinTheSecondTheHostGivesIt) {
    const std::string script = closeQuestionScript(1, "kvxOpenFolder");
    // The script looks again every 50 ms until 800 ms have passed, then answers false, so a page
    // that never gets ready counts as having nothing at stake.
    EXPECT_NE(script.find("Date.now() - since < 800) setTimeout(ask, 50);"), std::string::npos);
    EXPECT_NE(script.find("else answer(false);"), std::string::npos);
    // The 100 ms margin leaves room for one last 50 ms step: with a wait of 800 ms, 900 ms stays
    // below the timeout of one second.
    EXPECT_LT(kPageStartWait + std::chrono::milliseconds(100), kPageAnswerTimeout);
}

TEST(CloseGuard, NothingAtStakeClosesAtOnce) {
    CloseGuard guard;
    ASSERT_EQ(guard.onCloseRequested(true), CloseStep::askPage);
    EXPECT_EQ(guard.onMessage(answer(guard.askedSerial(), false)), CloseStep::closeNow);
}

TEST(CloseGuard, APageThatWasGivenUpDoesNotHoldTheWindow) {
    CloseGuard guard;
    // The argument tells whether there is a page to ask; with false no question goes out and no
    // answer is awaited.
    EXPECT_EQ(guard.onCloseRequested(false), CloseStep::closeNow);
}

TEST(CloseGuard, APageThatDoesNotAnswerInTimeDoesNotHoldTheWindow) {
    CloseGuard guard;
    ASSERT_EQ(guard.onCloseRequested(true), CloseStep::askPage);
    // The timeout carries the serial it was started for, so the guard can tell it from the timer
    // of an earlier question.
    EXPECT_EQ(guard.onAnswerTimeout(guard.askedSerial()), CloseStep::closeNow);
    EXPECT_EQ(kPageAnswerTimeout, std::chrono::seconds(1));
}

TEST(CloseGuard, WorkAtStakeKeepsTheWindowUntilTheWriterAnswers) {
    CloseGuard guard;
    ASSERT_EQ(guard.onCloseRequested(true), CloseStep::askPage);
    const auto serial = guard.askedSerial();
    EXPECT_EQ(guard.onMessage(answer(serial, true)), CloseStep::keepOpen);
    // The timer of an answered question no longer closes anything.
    EXPECT_EQ(guard.onAnswerTimeout(serial), CloseStep::keepOpen);
    // This message leaves the serial at its default; the guard accepts it because an at-stake
    // answer came before.
    EXPECT_EQ(guard.onMessage({Kind::closeNow}), CloseStep::closeNow);
}

TEST(CloseGuard, CancelKeepsTheWindowAndTheNextCloseAsksAgain) {
    CloseGuard guard;
    guard.onCloseRequested(true);
    guard.onMessage(answer(guard.askedSerial(), true));
    EXPECT_EQ(guard.onMessage({Kind::cancelled}), CloseStep::keepOpen);
    // A stray "close now" after the question went is not the writer's answer.
    EXPECT_EQ(guard.onMessage({Kind::closeNow}), CloseStep::keepOpen);
    ASSERT_EQ(guard.onCloseRequested(true), CloseStep::askPage);
    EXPECT_EQ(guard.onMessage(answer(guard.askedSerial(), false)), CloseStep::closeNow);
}

TEST(CloseGuard, CloseRequestsWhileWaitingForTheAnswerDoNotStack) {
    CloseGuard guard;
    ASSERT_EQ(guard.onCloseRequested(true), CloseStep::askPage);
    const auto serial = guard.askedSerial();
    // A repeated request must not take a new serial: the answer already on its way would then no
    // longer match, and the page's reply would be lost.
    EXPECT_EQ(guard.onCloseRequested(true), CloseStep::keepOpen);
    EXPECT_EQ(guard.onCloseRequested(true), CloseStep::keepOpen);
    EXPECT_EQ(guard.askedSerial(), serial);
    EXPECT_EQ(guard.onMessage(answer(serial, true)), CloseStep::keepOpen);
}

TEST(CloseGuard, ACloseWhileTheQuestionShowsAsksThePageAgainWhichAnswersWithoutASecondPrompt) {
    CloseGuard guard;
    guard.onCloseRequested(true);
    guard.onMessage(answer(guard.askedSerial(), true));
    // Unlike a request made before the answer, this one asks anew, since the first question was
    // answered and only the writer's choice is open.
    ASSERT_EQ(guard.onCloseRequested(true), CloseStep::askPage);
    const auto again = guard.askedSerial();
    EXPECT_EQ(guard.onMessage(answer(again, true)), CloseStep::keepOpen);
    EXPECT_EQ(guard.onMessage({Kind::closeNow}), CloseStep::closeNow);
}

TEST(CloseGuard, APageThatDiesWhileTheQuestionShowsNoLongerHoldsTheWindow) {
    CloseGuard guard;
    guard.onCloseRequested(true);
    guard.onMessage(answer(guard.askedSerial(), true));
    // Losing the page ends the wait for the writer, but not the guard's use: the next request asks
    // again.
    guard.onPageLost();
    // The reloaded page never showed the question: its "close now" is no answer to it.
    EXPECT_EQ(guard.onMessage({Kind::closeNow}), CloseStep::keepOpen);
    ASSERT_EQ(guard.onCloseRequested(true), CloseStep::askPage);
    EXPECT_EQ(guard.onAnswerTimeout(guard.askedSerial()), CloseStep::closeNow);
}

TEST(CloseGuard, AnswersAndTimersOfAnotherQuestionChangeNothing) {
    CloseGuard guard;
    guard.onCloseRequested(true);
    guard.onMessage(answer(guard.askedSerial(), true));
    const auto old = guard.askedSerial();
    guard.onCloseRequested(true);
    // None of the three mismatches uses up the open question: the old answer, the old timer and a
    // serial not yet given out all leave it waiting, so the right answer still closes the window
    // at the end.
    EXPECT_EQ(guard.onMessage(answer(old, false)), CloseStep::keepOpen);
    EXPECT_EQ(guard.onAnswerTimeout(old), CloseStep::keepOpen);
    EXPECT_EQ(guard.onMessage(answer(guard.askedSerial() + 1, false)), CloseStep::keepOpen);
    EXPECT_EQ(guard.onMessage(answer(guard.askedSerial(), false)), CloseStep::closeNow);
}

TEST(CloseGuard, NoCloseMessageComesUnasked) {
    CloseGuard guard;
    EXPECT_EQ(guard.onMessage({Kind::closeNow}), CloseStep::keepOpen);
    // Both 0 and 1 are tried so that neither a serial's starting value nor the first one handed
    // out can match before a question was asked.
    EXPECT_EQ(guard.onMessage(answer(0, false)), CloseStep::keepOpen);
    EXPECT_EQ(guard.onMessage(answer(1, false)), CloseStep::keepOpen);
    EXPECT_EQ(guard.onAnswerTimeout(1), CloseStep::keepOpen);
}

} // namespace
} // namespace kvx
