/*
 * Bounds-checked pixel access on one row-by-row array: Blit copies through At and Set, transparent
 * pixels included, so Contains keeps its reads and writes in range. Negative sizes become empty
 * images.
 */
#include "Image.h"

namespace assetgen {

Image::Image(int width, int height)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), pixels_(size_t(width_) * size_t(height_)) {}

Rgba Image::At(int x, int y) const { return Contains(x, y) ? pixels_[size_t(y) * width_ + x] : Rgba{}; }

void Image::Set(int x, int y, Rgba colour) {
    if (Contains(x, y)) pixels_[size_t(y) * width_ + x] = colour;
}

void Image::Blit(const Image& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx) Set(x + sx, y + sy, source.At(sx, sy));
}

}  // namespace assetgen
