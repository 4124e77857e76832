#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace kvx {

enum class PageFaultAnswer {
    reload, // load the page again in the same window, at once
    giveUp, // faults come too fast: show pageFaultMessage() instead of the page, for good
};

enum class PageFaultKind {
    crashed,             // the page's process died (a crash, or killed from outside)
    exceededMemoryLimit, // the engine ended it for using too much memory
};

// What the window does when the page's process ends without being asked to. The page keeps a copy
// of the open dialogue that outlives its process, so a reload brings the writer's work back; but a
// page that dies again and again would only loop, so the fourth fault within a minute stops the
// reloading. Shared by every platform backend.
class PageFaultPolicy {
  public:
    using Clock = std::chrono::steady_clock;

    // Faults within `window` that are still answered with a reload.
    static constexpr std::size_t kReloadsPerWindow = 3;
    static constexpr Clock::duration kWindow = std::chrono::minutes(1);

    PageFaultAnswer onFault(Clock::time_point now);

  private:
    std::deque<Clock::time_point> recent_;
    bool gaveUp_ = false;
};

// The line on the standard error stream for a fault and the answer to it.
std::string pageFaultLogLine(std::string_view programName, PageFaultKind kind, PageFaultAnswer answer);

// Shown in the window, in place of the page, once the policy has given up.
std::string_view pageFaultMessage();

} // namespace kvx
