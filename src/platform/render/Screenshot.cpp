/*
 * Moves pixels between the framebuffer, an RgbaImage and PNG files, and samples them. Images are
 * packed without gaps, so pixel (x, y) starts at byte (y * width + x) * 4. Capturing flips GL's
 * rows and loading asks for four channels, both to keep that layout.
 */
#include "platform/render/Screenshot.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace miasto {

Color RgbaImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color RgbaImage::average(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    double sum[4] = {};
    long count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) sum[c] += p[c];
            ++count;
        }
    }
    // A rectangle wholly outside the image, or one with x1 <= x0, covers no pixel and would divide
    // by zero.
    if (count == 0) return Color::clear();
    auto mean = [&](int c) { return float(sum[c] / double(count) / 255.0); };
    return {mean(0), mean(1), mean(2), mean(3)};
}

namespace screenshot {

RgbaImage capture(int width, int height) {
    RgbaImage image;
    if (width <= 0 || height <= 0 || !SDL_GL_GetCurrentContext()) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    // Rows must follow each other without padding: under an alignment of 8, an odd width would get
    // longer rows than the buffer was sized for.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's first row is the bottom one: swap rows top for bottom.
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> row(stride);
    // Half the height is enough, as each step swaps a pair. With 5 rows, 0 and 4 then 1 and 3
    // change places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = &image.rgba[size_t(y) * stride];
        uint8_t* bottom = &image.rgba[size_t(height - 1 - y) * stride];
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
    // The window has no use for alpha: a screenshot is opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool savePng(const RgbaImage& image, const std::string& path) {
    if (image.empty()) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

RgbaImage loadPng(const std::string& path) {
    RgbaImage image;
    int channels = 0;
    // The last 4 makes stb convert to RGBA whatever the file holds; channels receives the file's
    // own count.
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return {};
    image.rgba.assign(data, data + size_t(image.width) * size_t(image.height) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace screenshot

}  // namespace miasto
