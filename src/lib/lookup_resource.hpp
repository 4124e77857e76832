#pragma once

#include "resource_table.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// A decoded answer to one request of the web view.
struct Resource {
    std::vector<std::uint8_t> bytes;
    std::string contentType;
};

// Percent-decodes a request path; bytes that do not form valid UTF-8 become U+FFFD.
std::string percentDecodePath(std::string_view path);

// Answers a request path from the table: the path, path + ".html", path + "/index.html", then the
// page itself. A stream that does not decode counts as missing. Empty when nothing answers.
std::optional<Resource> lookupResource(const ResourceTable& table, std::string_view requestPath);

} // namespace kvx
