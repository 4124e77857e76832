#pragma once

// Windows only: its API speaks UTF-16, the host speaks UTF-8.

#include <string>
#include <string_view>

namespace kvx {

std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

// The system's own description of a Win32 error code, in UTF-8 and without the line end.
std::string systemMessage(unsigned long code);

} // namespace kvx
