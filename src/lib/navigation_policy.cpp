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
    const std::string lowered = lowerCase(uri);
    if (lowered.starts_with("data:") || lowered.starts_with("blob:"))
        return NavigationVerdict::download;
    // Scheme and host compare without case; the origin must be followed by the path, query,
    // fragment or nothing, so "kvx://localhost.example" is another origin.
    const std::string wanted = lowerCase(origin);
    if (!lowered.starts_with(wanted))
        return NavigationVerdict::refuse;
    if (lowered.size() == wanted.size())
        return NavigationVerdict::allow;
    const char next = lowered[wanted.size()];
    return next == '/' || next == '?' || next == '#' ? NavigationVerdict::allow : NavigationVerdict::refuse;
}

} // namespace kvx
