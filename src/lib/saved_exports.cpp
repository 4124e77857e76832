#include "saved_exports.hpp"

#include <cmath>

namespace kvx {

unsigned SavedExports::remember(std::filesystem::path folder) {
    folders_.push_back(std::move(folder));
    return static_cast<unsigned>(folders_.size());
}

std::optional<std::filesystem::path> SavedExports::folderOf(double id) const {
    // Compared as doubles first, so NaN, infinities and huge numbers never reach the cast.
    if (!(id >= 1 && id <= static_cast<double>(folders_.size())) || std::trunc(id) != id)
        return std::nullopt;
    return folders_[static_cast<std::size_t>(id) - 1];
}

} // namespace kvx
