/*
 * Answers a request of the web view from the table of Brotli-compressed files. The request path is
 * percent-decoded and turned into a short list of candidate keys; the first key that is in the
 * table and whose stream decodes wins. The content type is then chosen from the decoded bytes and
 * the matching key, not from the path that was asked for. Nothing is cached: each call decodes the
 * stream again.
 */
#include "lookup_resource.hpp"

#include "brotli_stream.hpp"
#include "utf8.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace kvx {
namespace {

// The value of one hex digit in either case, or -1, which percentDecodePath takes as "not an
// escape".
int hexValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// Leading whitespace is skipped only while nothing has been collected, so a space inside the
// doctype still counts.
bool startsLikeHtml(const std::vector<std::uint8_t>& bytes) {
    std::string head;
    for (const auto byte : bytes) {
        if (head.empty() && std::isspace(byte))
            continue;
        head += static_cast<char>(std::tolower(byte));
        // 14 is the length of "<!doctype html", the longer of the two prefixes; a large file is
        // not read further.
        if (head.size() == 14)
            break;
    }
    return head.starts_with("<!doctype html") || head.starts_with("<html");
}

// The page is known by its content, so every fallback is "text/html"; other files by extension.
std::string contentTypeFor(std::string_view key, const std::vector<std::uint8_t>& bytes) {
    if (startsLikeHtml(bytes))
        return "text/html";
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> byExtension{{
        {".css", "text/css"},
        {".js", "text/javascript"},
        {".html", "text/html"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".json", "application/json"},
        {".woff2", "font/woff2"},
    }};
    // The comparison is case-sensitive, and the order of the entries does not matter: "/a.json"
    // does not end with ".js".
    for (const auto& [extension, type] : byExtension) {
        if (key.ends_with(extension))
            return std::string(type);
    }
    return "application/octet-stream";
}

} // namespace

std::string percentDecodePath(std::string_view path) {
    std::string bytes;
    bytes.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Both digits must lie inside the path. A cut-off or malformed escape such as "%4" or
        // "%zz" is copied as it stands.
        if (path[i] == '%' && i + 2 < path.size()) {
            const int high = hexValue(path[i + 1]);
            const int low = hexValue(path[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>(high * 16 + low);
                // Together with the loop's own step this passes all three characters of the
                // escape.
                i += 2;
                continue;
            }
        }
        bytes += path[i];
    }
    // Checked only after the whole path is decoded, because one character can span several
    // escapes: "%C3%A4" gives two bytes that are valid only together.
    return toValidUtf8(bytes);
}

std::optional<Resource> lookupResource(const ResourceTable& table, std::string_view requestPath) {
    if (requestPath.ends_with('/'))
        requestPath.remove_suffix(1);
    const std::string path = percentDecodePath(requestPath);
    // Drops the leading slash, which the keys below add again; the path is expected to start with
    // one.
    const std::string candidate = path.empty() ? "index.html" : path.substr(1);

    // For "/docs/" the keys are "/docs", "/docs.html", "/docs/index.html" and "/index.html", tried
    // in this order.
    const std::array<std::string, 4> keys{"/" + candidate, "/" + candidate + ".html",
                                          "/" + candidate + "/index.html", "/index.html"};
    for (const auto& key : keys) {
        const ResourceEntry* entry = table.find(key);
        if (entry == nullptr)
            continue;
        auto decoded = decodeBrotliStream(entry->stored);
        if (!decoded)
            continue;
        // Must come before the return, which moves the bytes out of the decoded result.
        std::string contentType = contentTypeFor(key, decoded.value());
        return Resource{std::move(decoded).value(), std::move(contentType)};
    }
    return std::nullopt;
}

} // namespace kvx
