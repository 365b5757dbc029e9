#pragma once
// Helpers for the animation tests: a behaviour that records the animation events it receives, and a temp
// asset root holding a tiny sprite sheet so sprite tracks and frames have real sprites to load.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/data/Asset.h"
#include "engine/data/Reflection.h"
#include "engine/render/PngFile.h"

namespace animtest {

class AnimProbe : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    float fill = 0;
    std::function<void(const std::string&)> onMark;
    void Mark(const std::string& what) {
        calls.push_back(what);
        if (onMark) onMark(what);
    }
    void Count(int n) { calls.push_back("count " + std::to_string(n)); }
    REFLECT_TYPE(AnimProbe)
};

/// Writes art/tsheet.png (4x2 pixels: frames "tsheet/a" and "tsheet/b") into a temp root searched first.
class TempSprites {
public:
    TempSprites() {
        root_ = std::filesystem::temp_directory_path() / ("gc_anim_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "art");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        std::string error;
        EXPECT_TRUE(engine::PngFile::Save(s, (root_ / "art/tsheet.png").string(), error)) << error;
        SDL_FreeSurface(s);
        FILE* f = std::fopen((root_ / "art/tsheet.yaml").c_str(), "w");
        std::fputs("pixelsPerUnit: 16\nframes:\n  a: {rect: [0, 0, 2, 2]}\n  b: {rect: [2, 0, 2, 2]}\n", f);
        std::fclose(f);
        engine::Assets::SetRoots({root_.string(), engine::Assets::GeneratedFolder(), engine::Assets::SourceFolder()});
    }
    ~TempSprites() {
        engine::Assets::SetRoots(engine::Assets::DefaultRoots());
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

private:
    std::filesystem::path root_;
};

}  // namespace animtest
