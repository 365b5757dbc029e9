/*
 * Turns a sprite name into a sprite: finds or loads the sheet, checks the frame's entry in the
 * sheet's YAML index, and builds the object together with its mean colour. LoadSprite is the entry
 * point, handed to Assets during static initialisation; it gets sheets from LoadSheet, which
 * shares them by name through a mutex-guarded cache, and ends in Sprite::Make. Failures come back
 * as a null pointer with the reason in the caller's error string.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/data/DataError.h"
#include "engine/data/YamlParse.h"

#include <SDL.h>
#include <yaml-cpp/yaml.h>

#include <map>
#include <mutex>

#include "engine/render/PngFile.h"
#include "engine/render/SpriteSheet.h"

namespace engine {
namespace {

// A sheet and its index, shared by every frame loaded from it while any of them is alive.
struct SheetData {
    std::shared_ptr<SpriteSheet> sheet;
    YAML::Node frames;
    float pixelsPerUnit = 16;
};

// Weak references let a sheet go once the last sprite holding it is gone. The expired entry stays
// in the map and is filled again by the next load of that name.
std::map<std::string, std::weak_ptr<SheetData>>& SheetCache() {
    static std::map<std::string, std::weak_ptr<SheetData>> c;
    return c;
}
std::mutex& SheetCacheLock() {  // a scene built in the background loads sheets too
    static std::mutex m;
    return m;
}

// Averages the pixels with alpha of 128 or more; a null sheet, or a rectangle without such pixels,
// gives white. Two counted pixels with red 255 and 0 sum to 255, and 255 / 2 / 255 gives 0.5.
Color AverageOpaque(const SpriteSheet* sheet, PixelRect r) {
    SDL_Surface* s = sheet ? sheet->surface() : nullptr;
    if (!s) return Color::White();
    double sum[3] = {0, 0, 0};
    long n = 0;
    SDL_LockSurface(s);
    for (int y = std::max(0, r.y); y < std::min(s->h, r.y + r.h); ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                    static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = std::max(0, r.x); x < std::min(s->w, r.x + r.w); ++x) {
            Uint32 p = row[x];
            // SpriteSheet converts its pixels to ARGB8888, so the top byte is alpha and the shifts
            // below pick out red, green and blue.
            if ((p >> 24) < 128) continue;
            sum[0] += (p >> 16) & 0xff;
            sum[1] += (p >> 8) & 0xff;
            sum[2] += p & 0xff;
            ++n;
        }
    }
    SDL_UnlockSurface(s);
    if (!n) return Color::White();
    return {static_cast<float>(sum[0] / n / 255.0), static_cast<float>(sum[1] / n / 255.0),
            static_cast<float>(sum[2] / n / 255.0), 1.f};
}

// The lock is held to look up and to publish, not while files are read, so two threads may load
// one sheet at once; the second to publish drops its copy and returns the first. A missing image
// is an error, while a missing index leaves the default of 16 pixels per unit.
std::shared_ptr<SheetData> LoadSheet(const std::string& sheetName, std::string& error) {
    auto& cache = SheetCache();
    {
        std::lock_guard lock(SheetCacheLock());
        if (auto it = cache.find(sheetName); it != cache.end())
            if (auto live = it->second.lock()) return live;
    }
    std::string pngPath = Assets::ResolvePath("art/" + sheetName + ".png", error);
    if (pngPath.empty()) return nullptr;
    SDL_Surface* surface = PngFile::Load(pngPath, error);
    if (!surface) return nullptr;
    auto data = std::make_shared<SheetData>();
    data->sheet = std::make_shared<SpriteSheet>(surface, sheetName);
    std::string indexError;
    std::string indexPath = Assets::ResolvePath("art/" + sheetName + ".yaml", indexError);
    if (!indexPath.empty()) {
        try {
            const std::string file = "art/" + sheetName + ".yaml";
            YAML::Node index = ParseYamlFile(indexPath, file);
            if (index["pixelsPerUnit"]) data->pixelsPerUnit = index["pixelsPerUnit"].as<float>();
            // Written as !(x > 0) so that NaN is refused too; infinity needs the isfinite test.
            if (!(data->pixelsPerUnit > 0) || !std::isfinite(data->pixelsPerUnit)) {
                const YAML::Node at = index["pixelsPerUnit"] ? index["pixelsPerUnit"] : index;
                error = DataError::At(file, at, "pixelsPerUnit must be a number above 0").what();
                return nullptr;
            }
            data->frames = index["frames"];
        } catch (const DataError& e) {
            error = e.what();
            return nullptr;
        } catch (const YAML::Exception& e) {
            error = DataError::From("art/" + sheetName + ".yaml", e).what();
            return nullptr;
        }
    }
    std::lock_guard lock(SheetCacheLock());
    std::weak_ptr<SheetData>& slot = cache[sheetName];
    if (auto first = slot.lock()) return first;
    slot = data;
    return data;
}

// Splits at the last slash, so "hero/idle_0" is frame "idle_0" of sheet "hero". A listed but
// malformed frame fails at once; an unlisted one, or a sheet that did not load, falls through to
// the whole image.
std::shared_ptr<Asset> LoadSprite(const std::string& name, std::string& error) {
    auto slash = name.rfind('/');
    std::string sheetName = slash == std::string::npos ? name : name.substr(0, slash);
    std::string frame = slash == std::string::npos ? "" : name.substr(slash + 1);

    // "SHEET/FRAME" from an indexed sheet; failing that, a whole image named by the full name (backdrops).
    std::string sheetError;
    std::shared_ptr<SheetData> data = slash == std::string::npos ? nullptr : LoadSheet(sheetName, sheetError);
    if (data && data->frames && data->frames[frame]) {
        try {
            YAML::Node f = data->frames[frame];
            YAML::Node r = f["rect"];
            if (!r || !r.IsSequence() || r.size() != 4) {
                error = "art/" + sheetName + ".yaml: frame '" + frame + "' needs rect: [x, y, w, h]";
                return nullptr;
            }
            PixelRect rect{r[0].as<int>(), r[1].as<int>(), r[2].as<int>(), r[3].as<int>()};
            const SpriteSheet& sheet = *data->sheet;
            // A frame may touch the sheet's edge but not cross it: on a sheet 64 wide, x 48 with w
            // 16 passes and x 49 does not.
            if (rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.w > sheet.width() ||
                rect.y + rect.h > sheet.height()) {
                error = "art/" + sheetName + ".yaml: frame '" + frame + "' lies outside the sheet";
                return nullptr;
            }
            Vec2 pivot{0.5f, 0.5f};
            if (YAML::Node p = f["pivot"]; p && p.IsSequence() && p.size() == 2)
                pivot = {p[0].as<float>(), p[1].as<float>()};
            // The sprite holds the SpriteSheet but not the SheetData, which the cache references
            // only weakly. The deleter below frees nothing itself; its captures own both objects,
            // and dropping them is what releases the two.
            auto sprite = Sprite::Make(data->sheet, rect, pivot, data->pixelsPerUnit, name);
            // Keep the index alive as long as a frame of it is.
            return std::shared_ptr<Asset>(sprite.get(), [sprite, data](Asset*) {});
        } catch (const YAML::Exception& e) {
            error = DataError::At("art/" + sheetName + ".yaml", e.mark, "frame '" + frame + "': " + e.msg).what();
            return nullptr;
        }
    }
    std::string wholeError;
    if (auto whole = LoadSheet(name, wholeError)) {
        const SpriteSheet& sheet = *whole->sheet;
        auto sprite =
            Sprite::Make(whole->sheet, {0, 0, sheet.width(), sheet.height()}, {0.5f, 0.5f}, whole->pixelsPerUnit, name);
        return std::shared_ptr<Asset>(sprite.get(), [sprite, whole](Asset*) {});
    }
    // When both attempts fail, the sheet's problem is reported in preference to that of the whole
    // image.
    if (data) error = "art/" + sheetName + ".yaml has no frame '" + frame + "'";
    else error = sheetError.empty() ? wholeError : sheetError;
    return nullptr;
}

const bool g_registered = [] {
    Assets::SetLoader<Sprite>(LoadSprite);
    return true;
}();

}  // namespace

// A scale that is not above 0 becomes 16, which keeps size() from dividing by zero. The average
// has to be taken before `sheet` is moved into the sprite, as the pointer is null afterwards.
std::shared_ptr<Sprite> Sprite::Make(std::shared_ptr<SpriteSheet> sheet, PixelRect rect, Vec2 pivot,
                                     float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 16;
    s->name = std::move(name);
    s->average_ = AverageOpaque(sheet.get(), rect);
    s->sheet_ = std::move(sheet);
    return s;
}

}  // namespace engine
