#include "navigation_policy.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace kvx {
namespace {

std::string lowerCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

NavigationVerdict judgeNavigation(std::string_view uri, std::string_view origin) {
    // Only the start of the address decides, and an export's address runs to megabytes.
    const std::string head = lowerCase(uri.substr(0, std::max(origin.size() + 1, std::size_t{5})));
    if (head.starts_with("data:") || head.starts_with("blob:"))
        return NavigationVerdict::download;
    // Scheme and host compare without case; the origin must be followed by the path, query,
    // fragment or nothing, so "kvx://localhost.example" is another origin.
    const std::string wanted = lowerCase(origin);
    if (!head.starts_with(wanted))
        return NavigationVerdict::refuse;
    if (uri.size() == wanted.size())
        return NavigationVerdict::allow;
    const char next = head[wanted.size()];
    return next == '/' || next == '?' || next == '#' ? NavigationVerdict::allow : NavigationVerdict::refuse;
}

NavigationVerdict judgeNavigation(std::string_view uri, std::string_view origin, NavigationCause cause,
                                  bool hostLoad) {
    if (cause != NavigationCause::linkOrScript && !hostLoad)
        return NavigationVerdict::refuse;
    return judgeNavigation(uri, origin);
}

} // namespace kvx
