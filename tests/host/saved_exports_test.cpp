/*
 * Checks the record that links an id to the folder of each saved file. An id comes back from the
 * page as a double, so looking one up must cope with every value a double can hold, not just those
 * handed out.
 */
#include "saved_exports.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace kvx {
namespace {

namespace fs = std::filesystem;

TEST(SavedExports, HandsOutOneIdPerSavedFileAndFindsItsFolder) {
    SavedExports saved;
    EXPECT_EQ(saved.remember("/home/ann/Downloads"), 1u);
    EXPECT_EQ(saved.remember("/home/ann/Saved dialogues"), 2u);
    // A folder seen before still gets a new id, as ids count saves and not folders.
    EXPECT_EQ(saved.remember("/home/ann/Downloads"), 3u);
    EXPECT_EQ(saved.folderOf(1), fs::path("/home/ann/Downloads"));
    EXPECT_EQ(saved.folderOf(2), fs::path("/home/ann/Saved dialogues"));
    EXPECT_EQ(saved.folderOf(3), fs::path("/home/ann/Downloads"));
}

class SavedExportsRefuse : public ::testing::TestWithParam<double> {};

// The id comes from the page: only a whole number that was handed out finds a folder.
TEST_P(SavedExportsRefuse, AnIdThatWasNeverHandedOut) {
    SavedExports saved;
    saved.remember("/home/ann/Downloads");
    saved.remember("/home/ann/Downloads");
    EXPECT_EQ(saved.folderOf(GetParam()), std::nullopt);
}

// Two ids exist, so 3 is one past the end and 0 one before the start. Fractions must not be
// rounded to a valid id, and 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits. NaN
// fails every ordered comparison, so a range check must be written to reject it.
INSTANTIATE_TEST_SUITE_P(Ids, SavedExportsRefuse,
                         ::testing::Values(0.0, -1.0, 3.0, 1.5, 0.999, -0.0, 4294967297.0, 1e300,
                                           std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()));

TEST(SavedExports, FindsNothingBeforeTheFirstSave) {
    const SavedExports saved;
    EXPECT_EQ(saved.folderOf(1), std::nullopt);
}

} // namespace
} // namespace kvx
