#pragma once

#include <cstdint>
#include <span>

namespace kvx {

// Straight (not premultiplied) 8-bit RGBA pixels, rows top to bottom.
struct WindowIcon {
    unsigned width = 0;
    unsigned height = 0;
    std::span<const std::uint8_t> rgba;
};

// The first image of icons/icon.ico, unpacked by the build.
WindowIcon embeddedWindowIcon();

} // namespace kvx
