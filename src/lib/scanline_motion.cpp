#include "scanline_motion.hpp"

#include <cmath>

namespace kvx {

bool ScanlineMotion::advance(double seconds, int height) {
    // A clock that steps back, or a window not laid out yet, leaves the stripes where they are.
    if (!(seconds > 0) || height <= 0)
        return false;
    const int before = firstDarkRow();
    // The pattern repeats every period, so only the position within one period matters; this
    // also keeps a long pause (a suspended laptop) from losing precision.
    position_ =
        std::fmod(position_ + seconds * height / ScanlineLook::cycleSeconds, ScanlineLook::periodRows);
    return firstDarkRow() != before;
}

int ScanlineMotion::firstDarkRow() const {
    // Each 4px tile is clear over its upper half and dark over its lower half, as the page draws it.
    return (int(position_) + ScanlineLook::periodRows - ScanlineLook::darkRows) % ScanlineLook::periodRows;
}

bool ScanlineMotion::isDarkRow(int y) const {
    const int inTile = ((y - firstDarkRow()) % ScanlineLook::periodRows + ScanlineLook::periodRows) %
                       ScanlineLook::periodRows;
    return inTile < ScanlineLook::darkRows;
}

double ScanlineMotion::secondsToNextRow(int height) const {
    if (height <= 0)
        return ScanlineLook::cycleSeconds;
    const double rowsLeft = std::floor(position_) + 1 - position_;
    return rowsLeft * ScanlineLook::cycleSeconds / height;
}

} // namespace kvx
