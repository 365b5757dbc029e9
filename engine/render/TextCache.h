#pragma once
// TextCache: text rasterised with SDL_ttf into textures, kept per (string, pixel size, alignment) and tinted
// at draw time, so a label costs one texture until it changes. Chinese glyphs come from WenQuanYi Micro Hei,
// anything it lacks from DejaVu Sans (both found through FindFontFile). Entries unused for a few seconds of
// frames are dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

class TextCache {
public:
    /// Starts finding the fonts on a worker thread when a renderer will draw text (not in the browser).
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;  ///< null for empty text
        int width = 0, height = 0;       ///< pixels
        std::string text;
        int size = 0;
        TextAlign align = TextAlign::Left;
        int lastUsed = 0;
    };
    /// The texture of a (possibly multi-line) string at a pixel size; made on first use. Null when no font.
    const Entry* Get(std::string_view text, int pixelSize, TextAlign align);
    /// Size in pixels of the text without drawing it.
    static Vec2 Measure(std::string_view text, int pixelSize);
    /// True when at least one font was found.
    static bool FontsAvailable();
    /// Drops entries not used in the last `maxAgeFrames` frames (the render system calls it every frame).
    void Trim(int frame, int maxAgeFrames = 600);
    size_t size() const { return entries_.size(); }

private:
    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine
