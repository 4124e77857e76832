#pragma once

// What the host does when the writer closes the window: it asks the page whether the document
// holds work no export has written, and closes at once unless the page says so. A page that does
// not answer in time, or has failed, never holds the window open. The backends only carry out
// the steps decided here.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvx {

// How long the page has to answer before the window closes anyway.
inline constexpr std::chrono::milliseconds kPageAnswerTimeout{1000};

// How long the question script waits for a page that is still starting (its function not yet
// registered, as just after a fault) before it answers "nothing at stake": within the timeout.
inline constexpr std::chrono::milliseconds kPageStartWait{800};

// The function the page registers; true means the page now shows the close question.
inline constexpr std::string_view kCloseRequestedFunction = "kvxCloseRequested";

struct PageCloseMessage {
    enum class Kind {
        nothingAtStake, // answer to question `serial`: close
        atStake,        // answer to question `serial`: the page asks the writer
        closeNow,       // the writer chose to close (after an export was written, or without one)
        cancelled,      // the writer kept the window
    };
    Kind kind;
    std::uint32_t serial = 0; // answers only
};

// A message of the page's channel, as JSON (WebView2 hands messages over as JSON; the GTK backend
// turns its value into JSON too). Anything else (an export's id, a stray text) is no close message.
std::optional<PageCloseMessage> readCloseMessage(std::string_view json);

// The script the host runs in the page to ask question `serial`: it calls the page's function and
// posts the answer on `channel` (window.webkit.messageHandlers.<channel>). A page whose function
// does not come within kPageStartWait answers "nothing at stake"; one that throws does not answer.
std::string closeQuestionScript(std::uint32_t serial, std::string_view channel);

enum class CloseStep {
    closeNow, // close the window (exit code 0, as ever)
    askPage,  // run closeQuestionScript(askedSerial()) and start the answer timer
    keepOpen, // nothing to do
};

// One window's close question, from the first close request to the window's end.
class CloseGuard {
  public:
    // The window manager asks to close (Alt+F4, the close button). `pageAlive` is false once the
    // page has been given up for good.
    CloseStep onCloseRequested(bool pageAlive);
    // The page posted a close message.
    CloseStep onMessage(const PageCloseMessage& message);
    // The answer timer of question `serial` ran out.
    CloseStep onAnswerTimeout(std::uint32_t serial);
    // The page's process ended: a question it showed is gone with it.
    void onPageLost();

    std::uint32_t askedSerial() const { return serial_; }

  private:
    std::uint32_t serial_ = 0;
    bool waiting_ = false;       // for the answer to question serial_
    bool questionShown_ = false; // the page shows the question to the writer
};

} // namespace kvx
