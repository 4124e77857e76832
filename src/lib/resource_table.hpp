#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kvx {

// One file of the built page: its request path ("/assets/index-XXXXXXXX.js") and one complete
// Brotli stream holding its exact bytes.
struct ResourceEntry {
    std::string_view key;
    std::span<const std::uint8_t> stored;
};

// The page's files, sorted by key in byte order, immutable after start: requests can be answered
// from any thread without locking.
class ResourceTable {
  public:
    constexpr ResourceTable() = default;
    constexpr explicit ResourceTable(std::span<const ResourceEntry> entries) : entries_(entries) {}

    const ResourceEntry* find(std::string_view key) const;
    std::span<const ResourceEntry> entries() const { return entries_; }
    bool isSorted() const;

  private:
    std::span<const ResourceEntry> entries_;
};

// The table the build generated from dist/.
const ResourceTable& embeddedResources();

} // namespace kvx
