#include "download_target.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace kvx {
namespace {

// Enough for any real folder; a folder full of numbered copies ends in a clear failure instead.
constexpr unsigned kMaxNumberedNames = 9999;

bool hasText(const char* text) {
    return text != nullptr && *text != '\0';
}

} // namespace

std::filesystem::path downloadFolder(const char* xdgDownloadFolder, const char* home) {
    if (hasText(xdgDownloadFolder))
        return xdgDownloadFolder;
    return std::filesystem::path(hasText(home) ? home : ".") / "Downloads";
}

std::string downloadFileName(std::string_view suggested) {
    std::string name;
    for (const char c : suggested) {
        const auto byte = static_cast<unsigned char>(c);
        // A separator would leave the folder; control characters make names nobody can type.
        name += (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) ? '_' : c;
    }
    const auto first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string()
                                      : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name.empty() || name == "." || name == "..")
        return "download";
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
        return Failure{"cannot create the download folder " + folder.string() + ": " + error.message()};

    const std::string name = downloadFileName(suggested);
    for (unsigned number = 0; number <= kMaxNumberedNames; ++number) {
        const auto candidate = folder / (number == 0 ? name : numberedFileName(name, number));
        // "x": create it, or fail if anything by that name exists (a folder or a link included).
        if (std::FILE* file = std::fopen(candidate.string().c_str(), "wbx")) {
            std::fclose(file);
            return candidate;
        }
        if (errno != EEXIST)
            return Failure{"cannot create " + candidate.string() + ": " + std::strerror(errno)};
    }
    return Failure{"no free name for " + name + " in " + folder.string()};
}

} // namespace kvx
