#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace kvx {

// The folders of the files this process saved, under the ids the page was told. The page can only
// name an id; a folder is opened only when it is one we wrote to ourselves.
class SavedExports {
  public:
    // Remembers the folder of a saved file and returns its id (1, 2, ...).
    unsigned remember(std::filesystem::path folder);

    // The folder saved under `id`, which comes from the page as a JavaScript number: anything but
    // an id handed out before (a fraction, NaN, a negative or unknown number) finds nothing.
    std::optional<std::filesystem::path> folderOf(double id) const;

  private:
    std::vector<std::filesystem::path> folders_;
};

} // namespace kvx
