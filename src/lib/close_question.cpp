/*
 * Decides what happens when the window is asked to close, by exchanging short text messages with
 * the page. The host passes a close request to the guard; when told to ask, it runs the generated
 * script, whose posted reply is parsed and handed back to the guard. A serial number ties each
 * reply and each timer to one question, so late ones change nothing. The guard only returns steps
 * and does no window work itself.
 */
#include "close_question.hpp"

#include "page_config_script.hpp"

#include <charconv>

namespace kvx {
namespace {

constexpr std::string_view kAnswerPrefix = "kvx-close-answer ";
constexpr std::string_view kAtStake = "at-stake";
constexpr std::string_view kNothingAtStake = "nothing-at-stake";
constexpr std::string_view kCloseNow = "kvx-close-now";
constexpr std::string_view kCancelled = "kvx-close-cancelled";

// The text of a JSON string that needs no escapes (every message of ours is one).
std::optional<std::string_view> plainJsonString(std::string_view json) {
    // The size test also refuses a lone quote, which would otherwise count as both the opening and
    // the closing one.
    if (json.size() < 2 || json.front() != '"' || json.back() != '"')
        return std::nullopt;
    const std::string_view text = json.substr(1, json.size() - 2);
    // Text with escapes is refused, not decoded, so the result can stay a view into `json` and is
    // valid only as long as that text is.
    for (const char c : text)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return std::nullopt;
    return text;
}

std::optional<PageCloseMessage> readAnswer(std::string_view rest) {
    // For "7 at-stake" the blank is at 1, giving serial 7 and the answer "at-stake"; a blank at 0
    // means the number is missing.
    const auto space = rest.find(' ');
    if (space == 0 || space == std::string_view::npos)
        return std::nullopt;
    std::uint32_t serial = 0;
    const auto digits = rest.substr(0, space);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // A number above 4294967295 is reported as out of range and refused, so it cannot wrap round
    // to another question's serial.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), serial);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    const auto answer = rest.substr(space + 1);
    if (answer == kAtStake)
        return PageCloseMessage{PageCloseMessage::Kind::atStake, serial};
    if (answer == kNothingAtStake)
        return PageCloseMessage{PageCloseMessage::Kind::nothingAtStake, serial};
    return std::nullopt;
}

} // namespace

std::optional<PageCloseMessage> readCloseMessage(std::string_view json) {
    const auto text = plainJsonString(json);
    if (!text)
        return std::nullopt;
    if (*text == kCloseNow)
        return PageCloseMessage{PageCloseMessage::Kind::closeNow};
    if (*text == kCancelled)
        return PageCloseMessage{PageCloseMessage::Kind::cancelled};
    if (text->starts_with(kAnswerPrefix))
        return readAnswer(text->substr(kAnswerPrefix.size()));
    return std::nullopt;
}

std::string closeQuestionScript(std::uint32_t serial, std::string_view channel) {
    const std::string name = toScriptSafeJsonString(channel);
    const std::string function = toScriptSafeJsonString(kCloseRequestedFunction);
    // The trailing blank is what readAnswer splits on: serial 7 gives "kvx-close-answer 7 ", and
    // the script appends the answer.
    const std::string prefix =
        toScriptSafeJsonString(std::string(kAnswerPrefix) + std::to_string(serial) + " ");
    const std::string waitMs = std::to_string(kPageStartWait.count());
    // The script looks for the page's function every 50 ms until kPageStartWait has passed. Only a
    // result of exactly `true` counts as work at stake. Without the channel it ends silently,
    // which leaves the decision to the answer timer.
    return "(() => {\n"
           "  const handlers = globalThis.webkit && globalThis.webkit.messageHandlers;\n"
           "  const channel = handlers && handlers[" +
           name +
           "];\n"
           "  if (!channel) return;\n"
           "  const answer = (atStake) => channel.postMessage(" +
           prefix + " + (atStake ? " + toScriptSafeJsonString(kAtStake) + " : " +
           toScriptSafeJsonString(kNothingAtStake) +
           "));\n"
           "  const since = Date.now();\n"
           "  const ask = () => {\n"
           "    const question = globalThis[" +
           function +
           "];\n"
           "    if (typeof question === 'function') answer(question() === true);\n"
           "    else if (Date.now() - since < " +
           waitMs +
           ") setTimeout(ask, 50);\n"
           "    else answer(false);\n"
           "  };\n"
           "  ask();\n"
           "})();";
}

CloseStep CloseGuard::onCloseRequested(bool pageAlive) {
    if (!pageAlive)
        return CloseStep::closeNow;
    // Still waiting for the page: its answer, or the timer, decides. Never a second question.
    if (waiting_)
        return CloseStep::keepOpen;
    // Asked afresh even while the question shows: the page answers the same without a second
    // prompt, and a page that died meanwhile no longer holds the window (the timer closes it).
    ++serial_;
    waiting_ = true;
    return CloseStep::askPage;
}

CloseStep CloseGuard::onMessage(const PageCloseMessage& message) {
    switch (message.kind) {
    case PageCloseMessage::Kind::nothingAtStake:
    case PageCloseMessage::Kind::atStake:
        // With question 2 pending, an answer to question 1 is dropped here, as is a second answer
        // to question 2.
        if (!waiting_ || message.serial != serial_)
            return CloseStep::keepOpen;
        // Ends the wait, so this question's timer finds nothing pending and cannot close the
        // window while the writer decides.
        waiting_ = false;
        if (message.kind == PageCloseMessage::Kind::nothingAtStake)
            return CloseStep::closeNow;
        questionShown_ = true;
        return CloseStep::keepOpen;
    case PageCloseMessage::Kind::closeNow:
        // Only as the writer's answer to a question the host asked.
        return questionShown_ ? CloseStep::closeNow : CloseStep::keepOpen;
    case PageCloseMessage::Kind::cancelled:
        questionShown_ = false;
        return CloseStep::keepOpen;
    }
    return CloseStep::keepOpen;
}

CloseStep CloseGuard::onAnswerTimeout(std::uint32_t serial) {
    // A timer need not be cancelled: once its question is answered or a newer one is asked, it has
    // no effect.
    if (!waiting_ || serial != serial_)
        return CloseStep::keepOpen;
    waiting_ = false;
    return CloseStep::closeNow;
}

// Leaves `waiting_` alone, so a question still unanswered when the page is lost is settled by its
// timer. Clearing `questionShown_` makes a later "close now" count only after a new question has
// been shown.
void CloseGuard::onPageLost() {
    questionShown_ = false;
}

} // namespace kvx
