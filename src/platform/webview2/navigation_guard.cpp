/*
 * Registers three handlers on the view that limit where the page can go and what it can open or
 * ask for. Each handler writes its decision into the event's arguments before it returns, and the
 * view acts on it afterwards. Registration stops at the first failure and returns that HRESULT, so
 * the caller must not go on to load a page then.
 */
#include "../../lib/navigation_policy.hpp"
#include "../../lib/windows_text.hpp"
#include "web_view_parts.hpp"

namespace kvx::platform::webview2 {

// The navigation handler keeps a reference to `spec`, so `spec` must outlive the view.
HRESULT guardNavigation(ICoreWebView2* view, const WebWindowSpec& spec) {
    // One token serves all three registrations, each overwriting the last, because the handlers
    // are never removed one by one.
    EventRegistrationToken token;
    auto judge = [&spec](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
        LPWSTR uri = nullptr;
        if (FAILED(args->get_Uri(&uri)))
            return S_OK;
        // The string belongs to the caller and comes from the COM allocator, so it is copied
        // before it is freed.
        const std::string address = utf8FromWide(uri);
        CoTaskMemFree(uri);
        // A data: or blob: export goes on to DownloadStarting; the page stays.
        if (judgeNavigation(address, spec.origin) == NavigationVerdict::refuse)
            args->put_Cancel(TRUE);
        return S_OK;
    };
    HRESULT result = view->add_NavigationStarting(callback<ICoreWebView2NavigationStartingEventHandler>(
                                                      IID_ICoreWebView2NavigationStartingEventHandler, judge)
                                                      .Get(),
                                                  &token);
    if (FAILED(result))
        return result;

    // window.open() and the like: handled with no new view, so nothing opens.
    auto openNothing = [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
        args->put_Handled(TRUE);
        return S_OK;
    };
    result = view->add_NewWindowRequested(callback<ICoreWebView2NewWindowRequestedEventHandler>(
                                              IID_ICoreWebView2NewWindowRequestedEventHandler, openNothing)
                                              .Get(),
                                          &token);
    if (FAILED(result))
        return result;

    // Without an explicit state the view would fall back to its default and could ask the user.
    auto deny = [](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
        args->put_State(COREWEBVIEW2_PERMISSION_STATE_DENY);
        return S_OK;
    };
    return view->add_PermissionRequested(callback<ICoreWebView2PermissionRequestedEventHandler>(
                                             IID_ICoreWebView2PermissionRequestedEventHandler, deny)
                                             .Get(),
                                         &token);
}

} // namespace kvx::platform::webview2
