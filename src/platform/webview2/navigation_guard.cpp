/*
 * Keeps the view on the application's own pages by handling three events: a navigation starting, a
 * new window requested and a permission requested. The handlers fetch the event's data and put the
 * verdict back, while judgeNavigation and grantsPermission decide, both measured against
 * spec.origin. Registration stops at the first failure, so a success result means that all three
 * handlers are in place. They hold `spec` by reference, so it must outlive the view.
 */
#include "../../lib/navigation_policy.hpp"
#include "../../lib/permission_policy.hpp"
#include "../../lib/windows_text.hpp"
#include "web_view_parts.hpp"

namespace kvx::platform::webview2 {

HRESULT guardNavigation(ICoreWebView2* view, const WebWindowSpec& spec) {
    // One token serves all three registrations, because no handler is removed here and the values
    // are not read again.
    EventRegistrationToken token;
    auto judge = [&spec](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
        LPWSTR uri = nullptr;
        if (FAILED(args->get_Uri(&uri)))
            return S_OK;
        // The event hands over a string that the receiver must free, so it is copied to UTF-8
        // first and released at once.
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

    // Only reading the clipboard, for our own page, on the writer's gesture; everything else is denied.
    auto judgePermission = [&spec](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
        // These starting values are the least favourable ones. Where a getter fails, the request
        // is judged as an unknown kind, without a gesture or with an empty address.
        COREWEBVIEW2_PERMISSION_KIND kind = COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION;
        BOOL userInitiated = FALSE;
        LPWSTR uri = nullptr;
        std::string address;
        if (SUCCEEDED(args->get_Uri(&uri)) && uri != nullptr) {
            address = utf8FromWide(uri);
            CoTaskMemFree(uri);
        }
        // Both getters must succeed: a clipboard request whose gesture cannot be read is passed on
        // as `other`.
        const bool known = SUCCEEDED(args->get_PermissionKind(&kind)) &&
                           SUCCEEDED(args->get_IsUserInitiated(&userInitiated));
        const PermissionKind asked = known && kind == COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ
                                         ? PermissionKind::clipboardRead
                                         : PermissionKind::other;
        const bool grant = grantsPermission(asked, address, spec.origin, userInitiated == TRUE);
        // Setting a state either way keeps WebView2 from falling back to its own permission
        // prompt.
        args->put_State(grant ? COREWEBVIEW2_PERMISSION_STATE_ALLOW : COREWEBVIEW2_PERMISSION_STATE_DENY);
        return S_OK;
    };
    return view->add_PermissionRequested(
        callback<ICoreWebView2PermissionRequestedEventHandler>(
            IID_ICoreWebView2PermissionRequestedEventHandler, judgePermission)
            .Get(),
        &token);
}

} // namespace kvx::platform::webview2
