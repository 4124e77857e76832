#pragma once

namespace kvx {

// The terminal's scanlines: rows of 2px clear and 2px dark, drifting down one viewport height
// every 15 s. The dark rows are #0006 seen through a layer at opacity 0.4: black at 16 %.
struct ScanlineLook {
    static constexpr int periodRows = 4;
    static constexpr int darkRows = 2;
    static constexpr double darkAlpha = 0.4 * 0.4;
    static constexpr double cycleSeconds = 15.0;
};

// Where the stripes stand. The position moves by the time that passed at the speed of the
// viewport's height at that moment, so a resize changes the speed and never makes them jump.
class ScanlineMotion {
  public:
    // Moves on by `seconds` in a viewport `height` px high. True when the stripes now stand on
    // other pixel rows than before, i.e. when they need drawing again.
    bool advance(double seconds, int height);

    // Rows y with (y - firstDarkRow()) mod periodRows < darkRows are dark; 0 <= result < periodRows.
    int firstDarkRow() const;

    bool isDarkRow(int y) const;

    // How long, at the speed of a viewport `height` px high, until the stripes reach the next row.
    double secondsToNextRow(int height) const;

  private:
    double position_ = 0; // px down from the start, always below one period
};

} // namespace kvx
