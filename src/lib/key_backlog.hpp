#pragma once

#include <cstdint>

namespace kvx {

// WebKitGTK keeps keys and pointer events in separate queues and sends the page the next key
// only once it has taken the last one; a page that falls behind a fast typist therefore gets a
// click before keys typed earlier, which then land wherever the click moved the keyboard. The
// host holds a press or release of a pointer button while keys it passed on have not reached
// the page yet, and lets it through once they have. This is the count and the rule.
class KeyBacklog {
  public:
    // The platform handed the page a key event (press or release).
    void keyPassedOn() { ++waiting_; }
    // The page reports one key event taken. Reports of keys the platform never passed on (made by
    // automation, say) change nothing.
    void keyTaken() {
        if (waiting_ > 0)
            --waiting_;
    }
    // The page went away (a new page, a failed process): what was waiting never arrives.
    void forget() { waiting_ = 0; }

    // A pointer event must wait while keys before it are on their way, and behind others that
    // already wait, so the order stays as it was typed and clicked.
    bool mustWait(bool othersHeld) const { return waiting_ > 0 || othersHeld; }
    bool keysArrived() const { return waiting_ == 0; }

  private:
    std::uint64_t waiting_ = 0;
};

// A held pointer event never waits longer than this, in case a key never reaches the page
// (a page that hangs): a click that comes late beats one that never comes.
inline constexpr unsigned kLongestPointerWaitMs = 500;

} // namespace kvx
