/*
 * Checks the drifting pattern of dark and clear rows. Time and view height go into advance(),
 * which moves the pattern by seconds × height / 15 rows and tells whether a whole row was crossed;
 * the row queries then show the new position. Fractions of a row carry over between calls, so the
 * order and size of the steps matter to what each call returns.
 */
#include "scanline_motion.hpp"

#include <gtest/gtest.h>
#include <string>

namespace kvx {
namespace {

// Row by row from the top: '#' dark, '.' clear.
std::string rows(const ScanlineMotion& motion, int from, int count) {
    std::string text;
    for (int y = from; y < from + count; ++y)
        text += motion.isDarkRow(y) ? '#' : '.';
    return text;
}

TEST(ScanlineMotion, StartsAsTwoClearRowsOverTwoDarkRows) {
    const ScanlineMotion motion;
    EXPECT_EQ(rows(motion, 0, 12), "..##..##..##");
    // Row -4 must look like row 0. A plain remainder is negative for negative rows, so it would
    // break the pattern here.
    EXPECT_EQ(rows(motion, -4, 4), "..##"); // above the top, where a partly visible band begins
}

TEST(ScanlineMotion, DriftsDownOneRowPerFifteenSecondsOverTheHeight) {
    ScanlineMotion motion;
    // 600 px in 15 s: 40 px a second, one row every 25 ms.
    EXPECT_FALSE(motion.advance(0.020, 600));
    // 20 ms is 0.8 of a row, so nothing shows yet. The next 6 ms bring it to 1.04 and the pattern
    // moves; another 25 ms make 2.04.
    EXPECT_EQ(rows(motion, 0, 8), "..##..##");
    EXPECT_TRUE(motion.advance(0.006, 600));
    EXPECT_EQ(rows(motion, 0, 8), "#..##..#");
    EXPECT_TRUE(motion.advance(0.025, 600));
    EXPECT_EQ(rows(motion, 0, 8), "##..##..");
}

TEST(ScanlineMotion, ComesBackToTheSameRowsAfterWholePeriods) {
    struct Case {
        double seconds;
        int height;
        int rowsMoved;
    };
    // The rows moved are seconds × height / 15, for example 0.3 × 1000 / 15 = 20. The hour-long
    // case checks that a large step keeps its place in the pattern.
    for (const Case c : {Case{15.0, 600, 600}, Case{15.0, 1000, 1000}, Case{15.0, 601, 601},
                         Case{7.5, 1000, 500}, Case{0.3, 1000, 20}, Case{3600.0, 800, 192000}}) {
        ScanlineMotion motion;
        const ScanlineMotion start;
        motion.advance(c.seconds, c.height);
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(motion.isDarkRow(y), start.isDarkRow(y - c.rowsMoved))
                << c.seconds << " s at " << c.height << " px, row " << y;
    }
}

TEST(ScanlineMotion, MovesAtMostOneRowPerFrameAtSixtyFramesASecond) {
    ScanlineMotion motion;
    int first = motion.firstDarkRow();
    for (int frame = 0; frame < 600; ++frame) {
        motion.advance(1.0 / 60, 900); // 60 px a second
        const int now = motion.firstDarkRow();
        // At 900 px a frame is worth exactly one row, so rounding may leave a frame just short of
        // it; standing still is therefore accepted too. The remainder covers the wrap from the
        // last row of the period to the first.
        EXPECT_TRUE(now == first || now == (first + 1) % ScanlineLook::periodRows) << "frame " << frame;
        first = now;
    }
}

TEST(ScanlineMotion, TellsWhenTheNextRowIsReached) {
    ScanlineMotion motion;
    EXPECT_DOUBLE_EQ(motion.secondsToNextRow(600), 0.025);
    EXPECT_DOUBLE_EQ(motion.secondsToNextRow(1000), 0.015);
    motion.advance(0.010, 600); // 0.4 of a row
    const double wait = motion.secondsToNextRow(600);
    // 0.6 of a row is left at 25 ms a row, which is 15 ms. The two steps below add up to 1.01 of
    // that wait, so the first stays just short and the second crosses.
    EXPECT_NEAR(wait, 0.015, 1e-12);
    EXPECT_FALSE(motion.advance(wait * 0.99, 600));
    EXPECT_TRUE(motion.advance(wait * 0.02, 600));
    EXPECT_GT(motion.secondsToNextRow(0), 1.0); // nothing to wait for, but no busy loop either
}

TEST(ScanlineMotion, AResizeChangesTheSpeedWithoutAJump) {
    ScanlineMotion motion;
    motion.advance(0.060, 1000); // 4 rows at 66.7 px a second
    const std::string before = rows(motion, 0, 8);
    // The position is kept in rows, not as a share of the height: otherwise 4 rows at 1000 px
    // would become 1.6 at 400 px and the pattern would jump.
    EXPECT_FALSE(motion.advance(0.001, 400)); // 0.03 of a row at the new height
    EXPECT_EQ(rows(motion, 0, 8), before);
}

TEST(ScanlineMotion, StandsStillWithoutTimeOrWithoutHeight) {
    ScanlineMotion motion;
    // 1.2 rows take the pattern off its starting position, so a call that wrongly reset it would
    // be noticed.
    motion.advance(0.030, 600);
    const std::string before = rows(motion, 0, 8);
    EXPECT_FALSE(motion.advance(0.0, 600));
    EXPECT_FALSE(motion.advance(-5.0, 600));
    EXPECT_FALSE(motion.advance(1.0, 0));
    EXPECT_FALSE(motion.advance(1.0, -600));
    EXPECT_EQ(rows(motion, 0, 8), before);
}

} // namespace
} // namespace kvx
