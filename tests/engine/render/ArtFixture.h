#pragma once
// ArtFixture: the engine fixture plus a throw-away asset root holding small generated sheets, so drawing
// can be checked pixel by pixel without the real art.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

namespace gctest {

class ArtFixture : public EngineFixture {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("gc_render_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "art");
        std::filesystem::create_directories(root_ / "materials");
        EngineFixture::SetUp();
        engine::Assets::SetRoots({root_.string()});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Assets::SetRoots(engine::Assets::DefaultRoots());
        std::filesystem::remove_all(root_);
    }

    /// Writes art/NAME.png from rows of pixels (0xAARRGGBB, row 0 at the top) and its index.
    void WriteSheet(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels,
                    const std::string& framesYaml) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                            static_cast<ptrdiff_t>(y) * s->pitch)[x] =
                    pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        std::string error;
        EXPECT_TRUE(engine::PngFile::Save(s, (root_ / "art" / (name + ".png")).string(), error)) << error;
        SDL_FreeSurface(s);
        std::ofstream(root_ / "art" / (name + ".yaml")) << "pixelsPerUnit: 16\nframes:\n" << framesYaml;
    }
    /// A sheet "solid" of 16x16 frames: red, blue, white, "split" (left half red, right green) and "corner"
    /// (red, pivot at the bottom-left).
    void WriteBasicArt() {
        const uint32_t R = 0xffff0000, B = 0xff0000ff, G = 0xff00ff00, W = 0xffffffff;
        std::vector<uint32_t> px(size_t{64} * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x)
                px[static_cast<size_t>(y) * 64 + static_cast<size_t>(x)] = x < 16   ? R
                                                                           : x < 32 ? B
                                                                           : x < 40 ? R
                                                                           : x < 48 ? G
                                                                                    : W;
        WriteSheet("solid", 64, 16, px,
                   "  red: {rect: [0, 0, 16, 16], pivot: [0.5, 0.5]}\n"
                   "  blue: {rect: [16, 0, 16, 16], pivot: [0.5, 0.5]}\n"
                   "  split: {rect: [32, 0, 16, 16], pivot: [0.5, 0.5]}\n"
                   "  corner: {rect: [0, 0, 16, 16], pivot: [0, 0]}\n"
                   "  white: {rect: [48, 0, 16, 16], pivot: [0.5, 0.5]}\n");
    }
    void WriteFile(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

    engine::RenderSystem& rs() { return *rt().GetSystem<engine::RenderSystem>(); }
    /// Draws the frame and reads a pixel at a world point (camera at 0,0 with size 5: 72 pixels a unit).
    engine::Color PixelAt(float wx, float wy) {
        rs().DrawFrame();
        float ppu = 720.f / (2 * 5.f);
        return rs().ReadPixel(static_cast<int>(640 + wx * ppu), static_cast<int>(360 - wy * ppu));
    }
    static bool Near(engine::Color a, engine::Color b, float tol = 0.02f) {
        return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
    }
    static std::string Str(engine::Color c) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f, %.2f)", c.r, c.g, c.b, c.a);
        return buf;
    }

    std::filesystem::path root_;
};

inline const engine::Color kRed{1, 0, 0}, kBlue{0, 0, 1}, kGreen{0, 1, 0}, kWhite{1, 1, 1}, kBlack{0, 0, 0};
/// The scenes' background: black, so anything drawn stands out.
inline const char* kCamera = "camera: {size: 5, background: '#000000', confineToTiles: false}\n";

}  // namespace gctest
