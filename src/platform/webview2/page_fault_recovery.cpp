#include "../../lib/page_fault_policy.hpp"
#include "main_window.hpp"
#include "web_view_parts.hpp"

#include <cstdio>

namespace kvx::platform::webview2 {
namespace {

// The engine's memory limit, where the view says so; any other end counts as a crash.
PageFaultKind kindOf(ICoreWebView2ProcessFailedEventArgs* args) {
    ComPtr<ICoreWebView2ProcessFailedEventArgs2> details;
    COREWEBVIEW2_PROCESS_FAILED_REASON reason = COREWEBVIEW2_PROCESS_FAILED_REASON_UNEXPECTED;
    if (SUCCEEDED(args->QueryInterface(IID_ICoreWebView2ProcessFailedEventArgs2, &details)))
        details->get_Reason(&reason);
    return reason == COREWEBVIEW2_PROCESS_FAILED_REASON_OUT_OF_MEMORY ? PageFaultKind::exceededMemoryLimit
                                                                      : PageFaultKind::crashed;
}

} // namespace

HRESULT reloadAfterPageFaults(ICoreWebView2* view, PageFaultRecoveryState& state) {
    auto onFailed = [&state](ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* args) {
        COREWEBVIEW2_PROCESS_FAILED_KIND failed{};
        if (FAILED(args->get_ProcessFailedKind(&failed)))
            return S_OK;
        // Only the page's own process holds the page; frames, utilities and the GPU process
        // come back by themselves.
        if (failed != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
            failed != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE)
            return S_OK;
        const PageFaultAnswer answer = state.policy.onFault(PageFaultPolicy::Clock::now());
        std::fprintf(stderr, "%s\n", pageFaultLogLine(state.programName, kindOf(args), answer).c_str());
        if (answer == PageFaultAnswer::reload) {
            sender->Reload();
        } else if (!state.gaveUp) {
            // The view is closed outside its own event, by the window.
            state.gaveUp = true;
            PostMessageW(state.window, kPageGaveUpMessage, 0, 0);
        }
        return S_OK;
    };
    EventRegistrationToken token;
    return view->add_ProcessFailed(
        callback<ICoreWebView2ProcessFailedEventHandler>(IID_ICoreWebView2ProcessFailedEventHandler, onFailed)
            .Get(),
        &token);
}

} // namespace kvx::platform::webview2
