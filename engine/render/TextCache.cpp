/*
 * Renders text to textures with a primary and a fallback font and keeps the results by text, size
 * and alignment. Get hashes the request, returns a matching entry or has RenderText build a new
 * one; RenderText splits the text into lines and each line into runs of one font. The fonts are
 * process-wide and may be searched for on a worker thread, so code here reaches them through
 * MainFonts, which waits for that search. Trim drops entries not used lately.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <future>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/FontFiles.h"
#include "engine/platform/MappedFile.h"

namespace engine {
namespace {

// Get clamps before hashing, so requests for 300 and 256 share one entry.
constexpr int kMinSize = 4, kMaxSize = 256;

// Fonts open for the life of the process, one pair per pixel size. Each file is mapped once and every size
// opens from the mapping: opening from the file costs about half a millisecond a size, mostly reading.
struct Fonts {
    std::string primaryPath, fallbackPath;
    MappedFile primaryData, fallbackData;
    bool ready = false;
    std::map<int, std::pair<TTF_Font*, TTF_Font*>> bySize;

    // `ready` needs only one of the two files. If SDL_ttf cannot start it stays false, and
    // RenderText and Measure then return empty results.
    Fonts() {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Log::Error(std::string("Text is unavailable: ") + TTF_GetError());
            return;
        }
        primaryPath = FindFontFile(FontRole::Primary);
        fallbackPath = FindFontFile(FontRole::Fallback);
        primaryData = Map(primaryPath);
        fallbackData = Map(fallbackPath);
        if (primaryData.empty() && fallbackData.empty())
            Log::Error("Text is unavailable: no font with Chinese or Latin glyphs was found");
        else if (primaryData.empty()) Log::Warning("No font with Chinese glyphs was found; text uses DejaVu Sans only");
        ready = !primaryData.empty() || !fallbackData.empty();
    }
    // The fonts read from the mappings, so they are closed here, before the members holding the
    // mapped data are destroyed.
    ~Fonts() {
        for (auto& [size, pair] : bySize) {
            if (pair.first) TTF_CloseFont(pair.first);
            if (pair.second) TTF_CloseFont(pair.second);
        }
    }
    static MappedFile Map(const std::string& path) {
        if (path.empty()) return {};
        std::string error;
        MappedFile file(path, error);
        if (file.empty()) Log::Warning("Font " + error);
        return file;
    }
    // SDL_RWFromConstMem does not copy, so `file` must outlive the font. The 1 passed to SDL_ttf
    // makes it close the stream, also when opening fails.
    static TTF_Font* Open(const MappedFile& file, int size) {
        if (file.empty()) return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        return rw ? TTF_OpenFontIndexRW(rw, 1, size, 0) : nullptr;
    }
    // The pair is stored even if a font failed to open, so that size is not tried again.
    std::pair<TTF_Font*, TTF_Font*> At(int size) {
        size = std::clamp(size, kMinSize, kMaxSize);
        auto it = bySize.find(size);
        if (it != bySize.end()) return it->second;
        return bySize[size] = {Open(primaryData, size), Open(fallbackData, size)};
    }
};

Fonts& TheFonts() {
    static Fonts f;
    return f;
}

// Finding the fonts asks fontconfig, about 5 ms: the first text of a run should not wait for it, so a
// renderer's cache starts the search on a worker. Its log lines are held for the main thread to write.
struct FontsAhead {
    std::future<void> done;
    std::vector<LogEntry> lines;
    bool started = false;
};
FontsAhead& Ahead() {
    static FontsAhead a;
    return a;
}

// `started` is set before the thread is requested and is never reset, so there is one attempt per
// process. If it fails, or on Emscripten, TheFonts() runs its search on first use.
void StartFontsAhead() {
#ifndef __EMSCRIPTEN__
    FontsAhead& a = Ahead();
    if (a.started) return;
    a.started = true;
    try {
        // The worker only forces the static inside TheFonts() to be constructed. The lines it logs
        // go into the static FontsAhead, which the main thread must not read before the future is
        // done.
        a.done = std::async(std::launch::async, [lines = &a.lines] {
            Log::HoldLines(lines);
            TheFonts();
            Log::HoldLines(nullptr);
        });
    } catch (const std::system_error&) {
        // no thread to be had: the first text finds them
    }
#endif
}

// The fonts, for the main thread: waits for a search still running and writes what it logged.
Fonts& MainFonts() {
    FontsAhead& a = Ahead();
    if (a.done.valid()) {
        a.done.wait();
        // Leaves the future invalid, so later calls skip the wait and the held lines are written
        // once.
        a.done = {};
        Log::WriteHeld(a.lines);
        a.lines.clear();
    }
    return TheFonts();
}

// A line cut into runs that one font can draw.
struct Run {
    TTF_Font* font;
    std::string text;
};

// Decodes one UTF-8 character at `i`, which must be inside `s`, and always moves `i` forward;
// SplitRuns relies on that to finish. The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9. A bad lead byte
// yields 0xfffd and skips one byte; a sequence cut off by the end yields 0xfffd and skips the
// rest.
Uint32 NextCodepoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xfffd;
    }
    Uint32 cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size()) {
            i = s.size();
            return 0xfffd;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    }
    i += extra + 1;
    return cp;
}

// Prefers the primary font, then the fallback; a character in neither goes to whichever font
// exists, primary first. Neighbours with the same font share a run, which holds the original bytes
// rather than the decoded values.
std::vector<Run> SplitRuns(std::string_view line, TTF_Font* primary, TTF_Font* fallback) {
    std::vector<Run> runs;
    size_t i = 0;
    while (i < line.size()) {
        size_t start = i;
        Uint32 cp = NextCodepoint(line, i);
        TTF_Font* f = primary && TTF_GlyphIsProvided32(primary, cp)     ? primary
                      : fallback && TTF_GlyphIsProvided32(fallback, cp) ? fallback
                                                                        : (primary ? primary : fallback);
        if (runs.empty() || runs.back().font != f) runs.push_back({f, ""});
        runs.back().text.append(line.substr(start, i - start));
    }
    return runs;
}

// There is always at least one line: empty text gives one empty line, and "a\n" gives "a" and an
// empty one. The views point into `text`, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Takes the larger of both fonts, so line spacing does not depend on which characters a text
// contains.
int LineSkip(const std::pair<TTF_Font*, TTF_Font*>& f) {
    int a = f.first ? TTF_FontLineSkip(f.first) : 0, b = f.second ? TTF_FontLineSkip(f.second) : 0;
    return std::max(a, b);
}

// Splits into runs exactly as RenderText does, so the measured width fits what is drawn. A run
// that cannot be measured adds nothing.
int LineWidth(std::string_view line, const std::pair<TTF_Font*, TTF_Font*>& f) {
    int w = 0;
    for (auto& r : SplitRuns(line, f.first, f.second)) {
        int rw = 0, rh = 0;
        if (r.font && TTF_SizeUTF8(r.font, r.text.c_str(), &rw, &rh) == 0) w += rw;
    }
    return w;
}

// Measures all lines first, since the surface needs the widest and alignment needs each width.
// Returns null when nothing has any width, as for empty text; otherwise the caller owns the
// surface.
SDL_Surface* RenderText(std::string_view text, int size, TextAlign align) {
    Fonts& fonts = MainFonts();
    if (!fonts.ready) return nullptr;
    auto pair = fonts.At(size);
    if (!pair.first && !pair.second) return nullptr;
    auto lines = Lines(text);
    int skip = LineSkip(pair);
    int width = 0;
    std::vector<int> widths;
    for (auto l : lines) {
        widths.push_back(LineWidth(l, pair));
        width = std::max(width, widths.back());
    }
    int height = skip * static_cast<int>(lines.size());
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        // In a surface 100 wide, a line of 60 starts at 0, 20 or 40 for left, centre and right.
        int x = align == TextAlign::Left     ? 0
                : align == TextAlign::Center ? (width - widths[li]) / 2
                                             : width - widths[li];
        for (auto& r : SplitRuns(lines[li], pair.first, pair.second)) {
            if (!r.font || r.text.empty()) continue;
            SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), white);
            if (!s) continue;
            // Copies colour and alpha unchanged into the transparent surface; blending here would
            // alter the soft glyph edges, which are blended later when the texture is drawn.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            // Runs of the two fonts share a baseline.
            int y = static_cast<int>(li) * skip + (skip - TTF_FontLineSkip(r.font)) / 2;
            SDL_Rect dst{x, y, s->w, s->h};
            SDL_BlitSurface(s, nullptr, out, &dst);
            x += s->w;
            SDL_FreeSurface(s);
        }
    }
    return out;
}

// Mixes in the text byte by byte, then size and alignment. Different requests can still share a
// hash, so Get compares the stored fields as well.
uint64_t KeyOf(std::string_view text, int size, TextAlign align) {
    uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    h ^= static_cast<uint64_t>(size) * 2654435761ull + static_cast<uint64_t>(align);
    h *= 1099511628211ull;
    return h;
}

}  // namespace

// Without a renderer no search is started, and entries carry a size but no texture.
TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_) StartFontsAhead();
}

// Destroying a renderer frees its textures too, so the cache must go before its renderer does.
TextCache::~TextCache() {
    MainFonts();  // a search still running finishes before anything it uses goes
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

bool TextCache::FontsAvailable() { return MainFonts().ready; }

// The pointer refers to the stored entry: it is good until Trim drops that entry or another text
// with the same hash takes its place.
const TextCache::Entry* TextCache::Get(std::string_view text, int pixelSize, TextAlign align) {
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    uint64_t key = KeyOf(text, pixelSize, align);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.text == text && it->second.size == pixelSize && it->second.align == align) {
        it->second.lastUsed = Time::frameCount();
        return &it->second;
    }
    Entry e;
    e.text = std::string(text);
    e.size = pixelSize;
    e.align = align;
    e.lastUsed = Time::frameCount();
    if (SDL_Surface* s = RenderText(text, pixelSize, align)) {
        e.width = s->w;
        e.height = s->h;
        e.texture = renderer_ ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }
    // Reached with an existing entry only when the hash matched but the request did not; the old
    // texture is destroyed before being overwritten. Entries whose text could not be rendered are
    // stored too, so the work is not repeated on every call.
    if (it != entries_.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it->second = std::move(e);
        return &it->second;
    }
    return &entries_.emplace(key, std::move(e)).first->second;
}

// Neither renders nor caches; it uses the same line and run widths as RenderText. Two lines with
// skip 30 are 60 high.
Vec2 TextCache::Measure(std::string_view text, int pixelSize) {
    Fonts& fonts = MainFonts();
    if (!fonts.ready || text.empty()) return {0, 0};
    auto pair = fonts.At(pixelSize);
    auto lines = Lines(text);
    int width = 0;
    for (auto l : lines) width = std::max(width, LineWidth(l, pair));
    return {static_cast<float>(width), static_cast<float>(LineSkip(pair) * static_cast<int>(lines.size()))};
}

// `frame` must come from the same count as Time::frameCount(). At frame 100 with a maximum age of
// 60, an entry last used at 40 stays and one from 39 goes.
void TextCache::Trim(int frame, int maxAgeFrames) {
    std::erase_if(entries_, [&](auto& kv) {
        if (frame - kv.second.lastUsed <= maxAgeFrames) return false;
        if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

}  // namespace engine
