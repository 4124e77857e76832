#pragma once

#include <string>
#include <string_view>

namespace kvx {

// A file-name glob that matches without regard to ASCII case: "*.npd" -> "*.[nN][pP][dD]".
// File dialogs compare patterns case-sensitively, yet "GUARD.NPD" is a dialogue script too.
std::string anyCasePattern(std::string_view glob);

} // namespace kvx
