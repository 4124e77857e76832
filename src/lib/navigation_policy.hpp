#pragma once

#include <string_view>

namespace kvx {

enum class NavigationVerdict {
    allow,    // stays on the application's origin
    download, // a data: or blob: link: saved as a file, the page stays
    refuse,   // anything else, a dropped file (file:) included
};

// What started a navigation, as far as the decision needs it.
enum class NavigationCause {
    linkOrScript, // a link, a script, WebDriver, the host's first load
    formSubmission,
    backOrForward,
    reload,
};

// Decides a navigation of the view. `origin` is "scheme://host[:port]" without a trailing slash.
NavigationVerdict judgeNavigation(std::string_view uri, std::string_view origin);

// The same, knowing its cause: a reload, a step through the history or a form's submission would
// throw the page and the document in it away without the page asking (the page has no form that
// submits), so they are refused, unless they are the host's own load (`hostLoad`).
NavigationVerdict judgeNavigation(std::string_view uri, std::string_view origin, NavigationCause cause,
                                  bool hostLoad);

} // namespace kvx
