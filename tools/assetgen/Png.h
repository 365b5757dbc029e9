#pragma once
// Png: encodes and decodes 8-bit RGBA PNG files in memory. Encoding writes no time or text chunks, so the
// same image always gives the same bytes.
#include "Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class Png {
public:
    static std::vector<uint8_t> Encode(const Image& image);
    /// The decoded image, or an empty one with `error` set when the bytes are not a readable PNG.
    static Image Decode(const std::vector<uint8_t>& bytes, std::string& error);
};

}  // namespace assetgen
