#pragma once

#include <string>
#include <string_view>

namespace kvx {

// Returns the bytes with every ill-formed UTF-8 sequence replaced by U+FFFD, one replacement per
// maximal ill-formed subpart (the rule browsers use when decoding text).
std::string toValidUtf8(std::string_view bytes);

} // namespace kvx
