// CPU time of one drawn frame with the software renderer at 1280x720: a level's worth of tiles, a backdrop,
// 300 sprites, a line renderer and 50 text labels; and of a see-through cover over all of it.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/data/Asset.h"
#include "engine/data/ProjectFiles.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/BlendedFill.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace {

using namespace engine;

void WritePng(SDL_Surface* s, const std::filesystem::path& path) {
    std::string error;
    if (!PngFile::Save(s, path.string(), error)) {
        std::fprintf(stderr, "%s not written: %s\n", path.c_str(), error.c_str());
        std::exit(1);
    }
}

std::filesystem::path MakeArt() {
    auto root = std::filesystem::temp_directory_path() / ("gc_render_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "art");
    // Four 16x16 frames with a pattern (so blits are not of flat colour) and a 320x180 backdrop.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            uint32_t a = ((x + y) % 5 == 0) ? 0 : 0xff000000u;
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch)[x] =
                a | (uint32_t(x * 4) << 16) | (uint32_t(y * 16) << 8) | 0x40;
        }
    WritePng(s, root / "art/bench.png");
    SDL_FreeSurface(s);
    std::ofstream(root / "art/bench.yaml") << "pixelsPerUnit: 16\nframes:\n"
                                              "  tile: {rect: [0, 0, 16, 16], pivot: [0, 0]}\n  a: {rect: [16, 0, 16, "
                                              "16]}\n  b: {rect: [32, 0, 16, 16]}\n  c: {rect: [48, 0, 16, 16]}\n";
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(back, nullptr, 0xff101830u);
    WritePng(back, root / "art/backdrop.png");
    SDL_FreeSurface(back);
    return root;
}

void BM_SoftwareFrame(benchmark::State& state) {
    ProjectFiles::LoadDefaults();  // the layers the tiles name
    auto root = MakeArt();
    Assets::SetRoots({root.string()});
    {
        RuntimeOptions opts;
        opts.headless = true;
        Runtime rt(opts);
        const char* kinds[] = {"bench/a", "bench/b", "bench/c"};

        // A 200 x 30 level of ground, platforms and walls; the camera sees about 26 x 14 cells of it,
        // the bottom four rows solid ground.
        std::string rows;
        int tiles = 0;
        for (int r = 29; r >= 0; --r) {
            std::string row(200, '.');
            for (int c = 0; c < 200; ++c) {
                if (r < 4 || c == 0 || c == 199) row[static_cast<size_t>(c)] = '#';
                else if (r % 5 == 0 && (c / 6) % 2 == 0) row[static_cast<size_t>(c)] = '=';
                if (row[static_cast<size_t>(c)] != '.' && c >= 87 && c < 113 && r < 15) ++tiles;
            }
            rows += "    " + row + "\n";
        }
        auto build = std::make_shared<SceneBuild>(SceneLoader::BuildSceneText(
            "tiles:\n  origin: [-100, -15]\n  legend:\n    '#': {layer: Ground, art: bench/tile}\n"
            "    '=': {layer: Platform, oneWay: true, art: bench/tile}\n  rows: |\n" +
                rows + "objects: []\n",
            "bench"));
        rt.RequestSceneChange({"bench", "bench", -1}, [build] { return std::move(build->roots); });
        rt.ApplyPendingSceneChange();  // first: a scene change replaces everything made before it
        auto* camObj = rt.CreateObject("Main Camera");
        camObj->AddComponent<Camera>()->orthographicSize = 7;
        camObj->transform.localPosition = {0, -8, -10};  // the ground in view
        auto* backdrop = rt.CreateObject("Backdrop");
        auto* bsr = backdrop->AddComponent<SpriteRenderer>();
        bsr->sprite = Assets::Load<Sprite>("backdrop");
        bsr->sortingOrder = -100;
        backdrop->transform.localScale = {1.3f, 1.3f, 1};  // 20 x 11 units scaled over the whole view

        for (int i = 0; i < 300; ++i) {
            auto* o = rt.CreateObject("Sprite");
            o->transform.localPosition = {float((i * 37) % 24) - 12.f, float((i * 13) % 12) - 14.f, 0};
            if (i % 10 == 0) o->transform.localRotation = float(i);
            auto* sr = o->AddComponent<SpriteRenderer>();
            sr->sprite = Assets::Load<Sprite>(kinds[i % 3]);
            sr->flipX = state.range(0) && i % 2 == 0;
            sr->sortingOrder = i % 4;
        }
        auto* wire = rt.CreateObject("Wire")->AddComponent<LineRenderer>();
        for (int i = 0; i < 20; ++i) wire->positions.emplace_back(float(i) - 10.f, (i % 2) ? -6.f : -5.f);
        wire->SetWidth(0.2f);
        wire->startColor = Color{0, 0.83f, 0.93f};
        wire->endColor = Color{1, 0.12f, 0.39f};
        for (int i = 0; i < 50; ++i) {
            auto* o = rt.CreateObject("Label");
            const int column = i % 10, row = i / 10;
            o->transform.localPosition = {float(column) * 2.4f - 11.f, float(row) * 1.5f - 11.f, 0};
            auto* tr = o->AddComponent<TextRenderer>();
            tr->text = (i % 2 ? "A AND B " : "逻辑门 ") + std::to_string(i);
            tr->fontSize = 0.4f;
        }
        auto* rs = rt.GetSystem<RenderSystem>();
        rs->DrawFrame();  // fill the caches
        for (auto _ : state) {
            rs->DrawFrame();
            benchmark::ClobberMemory();
        }
        state.counters["renderers"] = rs->lastDrawnCount();
        state.counters["drawCalls"] = rs->lastDrawCalls();
        state.counters["visibleTiles"] = tiles;
    }
    Assets::SetRoots(Assets::DefaultRoots());
    std::filesystem::remove_all(root);
}
// Arg: whether half the sprites face left (mirrored sprites take the slower triangle path).
BENCHMARK(BM_SoftwareFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A see-through cover over the whole 1280x720 target (a fade, a dimmed panel): Arg 1 through BlendedFill, 0 by
// SDL's own blended fill, for the difference.
void BM_ScreenCover(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(target, nullptr, 0xff406080u);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    BlendedFill fill(renderer);
    fill.SetTarget(target);
    const SDL_FRect whole{0, 0, 1280, 720};
    const SDL_Color cover{0, 0, 0, 128};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, cover.r, cover.g, cover.b, cover.a);
    for (auto _ : state) {
        if (state.range(0) == 0 || !fill.Fill(whole, cover)) SDL_RenderFillRectF(renderer, &whole);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_ScreenCover)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
