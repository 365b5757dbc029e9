#pragma once
// Image: 8-bit RGBA pixels, row 0 at the top, as they go into a PNG.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

class Image {
public:
    Image() = default;
    /// A fully transparent image of `width` x `height` pixels.
    Image(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    /// The pixel at (x, y); outside the image reads transparent and writes nothing.
    Rgba At(int x, int y) const;
    void Set(int x, int y, Rgba colour);
    /// Copies `source` with its top-left corner at (x, y), clipped to this image.
    void Blit(const Image& source, int x, int y);
    const std::vector<Rgba>& pixels() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

}  // namespace assetgen
