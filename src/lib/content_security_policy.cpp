/*
 * Builds the policy header from text with one directive a line, cutting off a line at a time and
 * joining what remains after trimming.
 */
#include "content_security_policy.hpp"

namespace kvx {

// The text of content_security_policy.txt, generated into the build.
extern const std::string_view kContentSecurityPolicyText;

namespace {

std::string_view trimmed(std::string_view text) {
    // The carriage return is listed so that CRLF files give the same value.
    constexpr std::string_view blanks = " \t\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::string policyHeaderValue(std::string_view directiveLines) {
    std::string value;
    while (!directiveLines.empty()) {
        const auto end = directiveLines.find('\n');
        const std::string_view line = trimmed(directiveLines.substr(0, end));
        // Without a final newline the rest becomes empty, which ends the loop.
        directiveLines = end == std::string_view::npos ? std::string_view{} : directiveLines.substr(end + 1);
        if (line.empty() || line.starts_with('#'))
            continue;
        // Testing the result, not the line number, avoids a leading separator when comments come
        // first.
        if (!value.empty())
            value += "; ";
        value += line;
    }
    return value;
}

const std::string& contentSecurityPolicy() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::string policy = policyHeaderValue(kContentSecurityPolicyText);
    return policy;
}

} // namespace kvx
