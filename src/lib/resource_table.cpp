/*
 * Finds entries by binary search, which is only correct while isSorted() holds.
 */
#include "resource_table.hpp"

#include <algorithm>

namespace kvx {

const ResourceEntry* ResourceTable::find(std::string_view key) const {
    const auto found = std::lower_bound(
        entries_.begin(), entries_.end(), key,
        [](const ResourceEntry& entry, std::string_view wanted) { return entry.key < wanted; });
    // The search yields the first key not below the wanted one, which may be a different key.
    if (found == entries_.end() || found->key != key)
        return nullptr;
    return &*found;
}

// Strictly ascending, so a duplicate key also gives false.
bool ResourceTable::isSorted() const {
    return std::adjacent_find(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
               return !(a.key < b.key);
           }) == entries_.end();
}

} // namespace kvx
