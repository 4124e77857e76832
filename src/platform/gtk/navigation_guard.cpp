/*
 * Decides for each navigation of the view whether it is loaded, turned into a download or refused.
 * The WebKit action is reduced to a URI and a cause, and judgeNavigation weighs these against the
 * application's origin. A one-shot flag in the shared state marks the host's own reload, so it has
 * to be set just before that reload.
 */
#include "navigation_guard.hpp"

#include "../../lib/navigation_policy.hpp"

#include <utility>

namespace kvx::platform {
namespace {

NavigationCause causeOf(WebKitNavigationAction* action) {
    switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
        return NavigationCause::formSubmission;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        return NavigationCause::backOrForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
    // Reloading a page that came from a form is reported as a resubmission, so it counts as a
    // reload too.
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
        return NavigationCause::reload;
    // Covers clicked links and WebKit's "other" type, which includes loads started by script.
    default:
        return NavigationCause::linkOrScript;
    }
}

gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                      gpointer data) {
    // Responses (including "download" for content the view cannot show) keep WebKit's default.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto& state = *static_cast<NavigationGuardState*>(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // Read and cleared in one step, whatever the verdict: after reloadAsHost the next navigation
    // sees true and the one after it false. Response decisions return earlier and leave the flag
    // alone.
    const bool hostLoad = std::exchange(state.hostLoadPending, false);
    switch (judgeNavigation(uri != nullptr ? uri : "", state.origin, causeOf(action), hostLoad)) {
    case NavigationVerdict::allow:
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            webkit_policy_decision_ignore(decision); // one window only
        else
            webkit_policy_decision_use(decision);
        break;
    case NavigationVerdict::download:
        webkit_policy_decision_download(decision);
        break;
    case NavigationVerdict::refuse:
        webkit_policy_decision_ignore(decision);
        break;
    }
    // Tells WebKit that the decision has been made, so its default handler does not run.
    return TRUE;
}

// window.open() and the like: no view is made, so nothing opens.
GtkWidget* openNoWindow(WebKitWebView*, WebKitNavigationAction*, gpointer) {
    return nullptr;
}

} // namespace

void guardNavigation(WebKitWebView* view, NavigationGuardState& state) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(decidePolicy), &state);
    g_signal_connect(view, "create", G_CALLBACK(openNoWindow), nullptr);
}

void reloadAsHost(WebKitWebView* view, NavigationGuardState& state) {
    // Set before the reload, since the decision that follows reads it.
    state.hostLoadPending = true;
    webkit_web_view_reload(view);
}

} // namespace kvx::platform
