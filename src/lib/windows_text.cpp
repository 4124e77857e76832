/*
 * Converts text between UTF-8 and UTF-16 and words system error codes, using the Win32 API.
 */
#include "windows_text.hpp"

#include <windows.h>

namespace kvx {

std::wstring wideFromUtf8(std::string_view text) {
    // The API treats a length of zero as an error, so empty text is answered here.
    if (text.empty())
        return {};
    // The first call only measures, the second writes. The length is passed explicitly, so no
    // closing zero is counted.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::string utf8FromWide(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::string systemMessage(unsigned long code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer to its own memory in the buffer argument,
    // hence the cast. IGNORE_INSERTS leaves placeholders such as %1 alone, as there are no
    // arguments for them.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // For an unknown code the length is 0, and the text falls back to the number below.
    std::wstring message(buffer != nullptr ? buffer : L"", length);
    LocalFree(buffer);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    if (message.empty())
        return "system error " + std::to_string(code);
    return utf8FromWide(message);
}

} // namespace kvx
