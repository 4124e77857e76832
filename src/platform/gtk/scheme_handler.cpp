/*
 * Answers WebKit's requests for the application's own URI scheme out of a handler function.
 * Registration hands WebKit the caller's state as a raw pointer, and each request comes back with
 * it: the URI is judged against the origin first, and only an allowed one has its path passed to
 * the handler. A refused URI and an unknown path end in the same not-found error, so the page
 * cannot tell them apart.
 */
#include "scheme_handler.hpp"

#include "../../lib/navigation_policy.hpp"

namespace kvx::platform {
namespace {

void finishNotFound(WebKitURISchemeRequest* request) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such resource");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void answerRequest(WebKitURISchemeRequest* request, gpointer data) {
    const auto& state = *static_cast<const SchemeHandlerState*>(data);
    if (judgeNavigation(webkit_uri_scheme_request_get_uri(request), state.origin) !=
        NavigationVerdict::allow) {
        finishNotFound(request);
        return;
    }
    auto answer = state.serve(webkit_uri_scheme_request_get_path(request));
    if (!answer) {
        finishNotFound(request);
        return;
    }
    // WebKit does not undo a Content-Encoding on custom schemes: the body is already decoded.
    const gint64 length = gint64(answer->bytes.size());
    // g_bytes_new copies the body, so WebKit can go on reading the stream after `answer` is
    // destroyed at the end of this function.
    GBytes* body = g_bytes_new(answer->bytes.data(), answer->bytes.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, answer->contentType.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", state.contentSecurityPolicy.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers); // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response);
    // WebKit holds its own references by now, so only the ones made here are dropped; `headers` is
    // left out because its ownership has moved.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(body);
}

} // namespace

void registerAppScheme(WebKitWebContext* context, const std::string& scheme, SchemeHandlerState& state) {
    // The null last argument means no destroy callback: the context never frees `state`.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), &answerRequest, &state, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

} // namespace kvx::platform
