#pragma once

#include <string_view>

namespace kvx {

enum class NavigationVerdict {
    allow,    // stays on the application's origin
    download, // a data: or blob: link: saved as a file, the page stays
    refuse,   // anything else, a dropped file (file:) included
};

// Decides a navigation of the view. `origin` is "scheme://host[:port]" without a trailing slash.
NavigationVerdict judgeNavigation(std::string_view uri, std::string_view origin);

} // namespace kvx
