#pragma once
// PngFile: PNG files to and from SDL surfaces. The game's art and screenshots are PNG only, so this is all
// the image code it loads: no further image libraries at start.
#include <string>

struct SDL_Surface;

namespace engine {

class PngFile {
public:
    /// Reads the PNG at `path` (any colour type: RGBA, RGB, grey, palette, 16-bit, interlaced) into a new
    /// 32-bit ARGB surface the caller frees. Null when the file is missing, is not a PNG, or is cut short or
    /// broken, with `error` set to "PATH: what is wrong".
    static SDL_Surface* Load(const std::string& path, std::string& error);
    /// Writes `surface` (any pixel format) to `path` as an 8-bit RGBA PNG, replacing what was there. False
    /// with `error` set to what went wrong (without the path, which the caller names), and no file left.
    static bool Save(SDL_Surface* surface, const std::string& path, std::string& error);
};

}  // namespace engine
