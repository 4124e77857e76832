/*
 * Puts a question to the page before the window closes and brings the answer back to the window.
 * The close request, the page's messages, a failed process and the answer timer all feed the one
 * CloseGuard in CloseGuardState, which picks the next step. Code that acts on an answer posts a
 * message instead of destroying the window from inside a web view event. hearCloseAnswers must run
 * before the page can be asked, since it stores the view.
 */
#include "close_guard.hpp"

#include "../../lib/windows_text.hpp"
#include "main_window.hpp"
#include "webview2_rules.hpp"

namespace kvx::platform::webview2 {
namespace {

void carryOut(CloseGuardState& state, CloseStep step) {
    if (step == CloseStep::closeNow)
        PostMessageW(state.window, kCloseNowMessage, 0, 0);
}

void onPageMessage(CloseGuardState& state, const WebWindowSpec& spec,
                   ICoreWebView2WebMessageReceivedEventArgs* args) {
    LPWSTR source = nullptr;
    if (FAILED(args->get_Source(&source)))
        return;
    const std::string sourceUri = utf8FromWide(source);
    CoTaskMemFree(source);
    LPWSTR json = nullptr;
    // The origin is checked before the JSON is fetched, so a message from elsewhere returns with
    // no string left to free.
    if (!kvx::webview2::requestPath(sourceUri, spec.origin) || FAILED(args->get_WebMessageAsJson(&json)))
        return;
    const auto message = readCloseMessage(utf8FromWide(json));
    CoTaskMemFree(json);
    if (message)
        carryOut(state, state.guard.onMessage(*message));
}

} // namespace

HRESULT hearCloseAnswers(ICoreWebView2* view, CloseGuardState& state, const WebWindowSpec& spec) {
    state.view = view;
    // Both references are used whenever the view raises the event, so `spec` has to outlive the
    // view just as `state` does.
    auto message = [&state, &spec](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
        onPageMessage(state, spec, args);
        return S_OK;
    };
    EventRegistrationToken token;
    HRESULT result =
        view->add_WebMessageReceived(callback<ICoreWebView2WebMessageReceivedEventHandler>(
                                         IID_ICoreWebView2WebMessageReceivedEventHandler, message)
                                         .Get(),
                                     &token);
    if (FAILED(result))
        return result;
    auto failed = [&state](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*) {
        state.guard.onPageLost();
        return S_OK;
    };
    return view->add_ProcessFailed(
        callback<ICoreWebView2ProcessFailedEventHandler>(IID_ICoreWebView2ProcessFailedEventHandler, failed)
            .Get(),
        &token);
}

bool onCloseRequested(CloseGuardState& state, bool pageAlive) {
    // Without a stored view the guard hears that the page is not alive, whatever the caller
    // passed.
    switch (state.guard.onCloseRequested(pageAlive && state.view)) {
    case CloseStep::closeNow:
        return true;
    case CloseStep::askPage: {
        const std::string script =
            closeQuestionScript(state.guard.askedSerial(), kvx::webview2::kOpenFolderChannel);
        state.view->ExecuteScript(wideFromUtf8(script).c_str(), nullptr);
        // The serial is kept so that the timeout names the question it was started for. Setting a
        // timer with the same window and id replaces the running one, so a new question gets the
        // full wait.
        state.timedSerial = state.guard.askedSerial();
        SetTimer(state.window, kCloseAnswerTimer, UINT(kPageAnswerTimeout.count()), nullptr);
        return false;
    }
    case CloseStep::keepOpen:
        return false;
    }
    return false;
}

void onCloseAnswerTimedOut(CloseGuardState& state) {
    carryOut(state, state.guard.onAnswerTimeout(state.timedSerial));
}

} // namespace kvx::platform::webview2
