#include "download_target.hpp"

#include "path_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

#ifdef _WIN32
#include "windows_text.hpp"

#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kvx {
namespace {

// Enough for any real folder; a folder full of numbered copies ends in a clear failure instead.
constexpr unsigned kMaxNumberedNames = 9999;

bool hasText(const char* text) {
    return text != nullptr && *text != '\0';
}

bool takenOnWindows(char c) {
    return c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices on Windows, with any extension.
bool isWindowsDeviceName(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::tolower(c); });
    constexpr std::array<std::string_view, 4> plain{"con", "prn", "aux", "nul"};
    if (std::find(plain.begin(), plain.end(), stem) != plain.end())
        return true;
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' &&
           stem[3] <= '9';
}

enum class Created { yes, nameTaken, failed };

struct CreateOutcome {
    Created created;
    std::string reason; // when failed
};

// Creates an empty file, or fails if anything by that name exists (a folder or a link included).
CreateOutcome createNewFile(const std::filesystem::path& path) {
#ifdef _WIN32
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return {Created::yes, {}};
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
        return {Created::nameTaken, {}};
    // A folder by that name answers "access denied" on some systems.
    std::error_code ignored;
    if (error == ERROR_ACCESS_DENIED && std::filesystem::is_directory(path, ignored))
        return {Created::nameTaken, {}};
    return {Created::failed, systemMessage(error)};
#else
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file >= 0) {
        ::close(file);
        return {Created::yes, {}};
    }
    if (errno == EEXIST)
        return {Created::nameTaken, {}};
    return {Created::failed, std::strerror(errno)};
#endif
}

} // namespace

std::filesystem::path downloadFolder(const char* xdgDownloadFolder, const char* home) {
    if (hasText(xdgDownloadFolder))
        return xdgDownloadFolder;
    return std::filesystem::path(hasText(home) ? home : ".") / "Downloads";
}

std::string downloadFileName(std::string_view suggested, FileNameRules rules) {
    const bool windows = rules == FileNameRules::windows;
    std::string name;
    for (const char c : suggested) {
        const auto byte = static_cast<unsigned char>(c);
        // A separator would leave the folder; control characters make names nobody can type.
        const bool taken =
            c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F || (windows && takenOnWindows(c));
        name += taken ? '_' : c;
    }
    const auto first = name.find_first_not_of(' ');
    // Windows drops trailing dots and blanks from a name, so "a.npd." would become another file.
    const auto last = name.find_last_not_of(windows ? " ." : " ");
    name = first == std::string::npos || last == std::string::npos || last < first
               ? std::string()
               : name.substr(first, last - first + 1);
    if (name.empty() || name == "." || name == "..")
        return "download";
    if (windows && isWindowsDeviceName(name))
        return "_" + name;
    return name;
}

std::string numberedFileName(std::string_view name, unsigned number) {
    // The number goes before the extension; a leading dot (".profile") is no extension.
    const auto dot = name.rfind('.');
    const auto stemEnd = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    return std::string(name.substr(0, stemEnd)) + " (" + std::to_string(number) + ")" +
           std::string(name.substr(stemEnd));
}

Result<std::filesystem::path> claimDownloadFile(const std::filesystem::path& folder,
                                                std::string_view suggested) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return Failure{"cannot create the download folder " + utf8FromPath(folder) + ": " + error.message()};

    const std::string name = downloadFileName(suggested);
    for (unsigned number = 0; number <= kMaxNumberedNames; ++number) {
        const auto candidate = folder / pathFromUtf8(number == 0 ? name : numberedFileName(name, number));
        const CreateOutcome outcome = createNewFile(candidate);
        if (outcome.created == Created::yes)
            return candidate;
        if (outcome.created == Created::failed)
            return Failure{"cannot create " + utf8FromPath(candidate) + ": " + outcome.reason};
    }
    return Failure{"no free name for " + name + " in " + utf8FromPath(folder)};
}

} // namespace kvx
