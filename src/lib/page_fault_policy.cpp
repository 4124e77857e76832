/*
 * Decides whether a page whose process ended is loaded again, and words the outcome for the log
 * and the window.
 */
#include "page_fault_policy.hpp"

namespace kvx {

// With faults at 0, 10 and 20 s the page is reloaded each time; a fourth at 59 s gives up, but at
// 60 s the first has expired and the answer is still a reload.
PageFaultAnswer PageFaultPolicy::onFault(Clock::time_point now) {
    // Once given up, a late signal must not bring the reloading back.
    if (gaveUp_)
        return PageFaultAnswer::giveUp;
    while (!recent_.empty() && now - recent_.front() >= kWindow)
        recent_.pop_front();
    // The present fault is counted too, hence the comparison with <= below.
    recent_.push_back(now);
    if (recent_.size() <= kReloadsPerWindow)
        return PageFaultAnswer::reload;
    gaveUp_ = true;
    return PageFaultAnswer::giveUp;
}

std::string pageFaultLogLine(std::string_view programName, PageFaultKind kind, PageFaultAnswer answer) {
    std::string line(programName);
    line += kind == PageFaultKind::exceededMemoryLimit ? ": the page's process exceeded its memory limit"
                                                       : ": the page's process ended unexpectedly";
    line += answer == PageFaultAnswer::reload ? "; loading the page again"
                                              : "; it failed too often, the page is not loaded again";
    return line;
}

// "Four times" and "a minute" restate kReloadsPerWindow + 1 and kWindow; change them together.
std::string_view pageFaultMessage() {
    return "The editor failed four times within a minute and was not restarted again.\n\n"
           "Work that was not exported is lost. Close this window and start the program again.";
}

} // namespace kvx
