// Reading a drawn frame back into memory and writing it as a PNG. Rows are stored top to
// bottom, as image files and people expect (GL hands them over bottom first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace miasto {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

    bool empty() const { return width <= 0 || height <= 0; }
    Color pixel(int x, int y) const;  // (0, 0) is the top-left corner; components in [0, 1]
    // Mean colour of the pixels in [x0, x1) x [y0, y1), clipped to the image.
    Color average(int x0, int y0, int x1, int y1) const;
};

namespace screenshot {

// Reads the colour buffer of the framebuffer bound for reading (the back buffer, before the
// swap) in a current GL context; an empty image when there is none.
RgbaImage capture(int width, int height);
bool savePng(const RgbaImage& image, const std::string& path);  // false when the file cannot be written
RgbaImage loadPng(const std::string& path);                     // empty when unreadable

}  // namespace screenshot

}  // namespace miasto
