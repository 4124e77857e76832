#pragma once

#include <string>
#include <string_view>

namespace kvx {

// The Content-Security-Policy header value of every response of the app's scheme, built from
// content_security_policy.txt at compile time.
const std::string& contentSecurityPolicy();

// Joins a policy written one directive a line into a header value: each line trimmed, blank lines
// and lines starting with "#" left out, the rest joined with "; ".
std::string policyHeaderValue(std::string_view directiveLines);

} // namespace kvx
