#pragma once

#include <array>
#include <cstddef>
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

// One key event as the platform gives it: a press or a release, its time and its key.
struct KeyStroke {
    int type = 0;
    std::uint32_t time = 0;
    std::uint16_t code = 0;
    bool operator==(const KeyStroke&) const = default;
};

// The key events counted lately. WebKit hands a key the page left alone back to the view a moment
// later (after other keys, perhaps): that one is on its way out of the view, and is neither
// counted again nor held. Two real key events never share type, time and key.
class RecentKeys {
  public:
    bool contains(const KeyStroke& key) const {
        for (const KeyStroke& seen : seen_) {
            if (seen == key)
                return true;
        }
        return false;
    }
    void add(const KeyStroke& key) {
        seen_[next_] = key;
        next_ = (next_ + 1) % seen_.size();
    }

  private:
    std::array<KeyStroke, 32> seen_{};
    std::size_t next_ = 0;
};

// A held pointer event never waits longer than this, in case a key never reaches the page
// (a page that hangs): a click that comes late beats one that never comes.
inline constexpr unsigned kLongestPointerWaitMs = 500;

} // namespace kvx
