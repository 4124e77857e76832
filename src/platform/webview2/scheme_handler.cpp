/*
 * Answers the page's resource requests from memory through the view's WebResourceRequested event.
 * A filter selects the requests, the address is cut down to a path, and `spec.serve` turns the
 * path into bytes and a content type, or into nothing.
 */
#include "../../lib/windows_text.hpp"
#include "web_view_parts.hpp"
#include "webview2_rules.hpp"

#include <shlwapi.h>

namespace kvx::platform::webview2 {

HRESULT serveAppScheme(ICoreWebView2* view, ICoreWebView2Environment* environment,
                       const WebWindowSpec& spec) {
    // The event is raised only for addresses that match a filter, so without this one the handler
    // would never run.
    const std::wstring filter = wideFromUtf8(kvx::webview2::resourceFilter(spec.origin));
    if (const HRESULT added =
            view->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
        FAILED(added))
        return added;
    // The handler makes its responses through the environment and so holds its own reference.
    // `spec` is held by plain reference and must outlive the view.
    ComPtr<ICoreWebView2Environment> keptEnvironment(environment);
    auto answer = [&spec, keptEnvironment](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
        ComPtr<ICoreWebView2WebResourceRequest> request;
        LPWSTR uri = nullptr;
        if (FAILED(args->get_Request(&request)) || FAILED(request->get_Uri(&uri)))
            return S_OK;
        const std::string address = utf8FromWide(uri);
        CoTaskMemFree(uri);
        const auto path = kvx::webview2::requestPath(address, spec.origin);
        // An address without a path and a path that `spec.serve` does not know both end as an
        // empty `found`, and so as the 404.
        const auto found = path ? spec.serve(*path) : std::nullopt;
        ComPtr<ICoreWebView2WebResourceResponse> response;
        if (!found) {
            keptEnvironment->CreateWebResourceResponse(nullptr, 404, L"Not Found", L"", &response);
        } else {
            // WebView2 does not undo a Content-Encoding here either: the body is already decoded.
            ComPtr<IStream> body;
            // SHCreateMemStream copies the bytes, so the stream outlives `found`. Attach takes
            // over the reference it returns without adding a second, which would leak.
            body.Attach(SHCreateMemStream(found->bytes.data(), UINT(found->bytes.size())));
            const std::wstring headers =
                wideFromUtf8(kvx::webview2::responseHeaders(found->contentType, spec.contentSecurityPolicy));
            keptEnvironment->CreateWebResourceResponse(body.Get(), 200, L"OK", headers.c_str(), &response);
        }
        // If no response could be made, the request is left unanswered here and takes the view's
        // normal course.
        if (response)
            args->put_Response(response.Get());
        return S_OK;
    };
    EventRegistrationToken token;
    return view->add_WebResourceRequested(callback<ICoreWebView2WebResourceRequestedEventHandler>(
                                              IID_ICoreWebView2WebResourceRequestedEventHandler, answer)
                                              .Get(),
                                          &token);
}

} // namespace kvx::platform::webview2
