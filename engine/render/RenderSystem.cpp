/*
 * Owns the window, the SDL renderer and the helpers that draw with it, and turns the scene into a
 * picture. Each frame AfterUpdate advances the registered renderers, then Render calls DrawFrame
 * and presents if there is a window. DrawFrame clears to the view's background, collects and sorts
 * the scene's renderers, draws them, and runs the passes on top, all through the shared context
 * ctx_. Screenshots use the same DrawFrame, so they work without a window. If no renderer could be
 * made, renderer_ stays null and the drawing calls return early.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/Window.h"
#include "engine/render/BlendedFill.h"
#include "engine/render/ClippedCopy.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/TextCache.h"

namespace engine {
namespace {

const bool g_registered = RegisterSystem([](Runtime& rt) { return std::make_unique<RenderSystem>(rt); });

// Shared by all render systems and kept outside them, so a source can be installed before one
// exists.
RenderSystem::ViewSource g_viewSource = nullptr;

// Clamps and rounds to the nearest step: 0.5 gives 128, and 1 gives 255 without overflowing.
Uint8 Byte(float v) { return static_cast<Uint8>(math::Clamp01(v) * 255.f + 0.5f); }

}  // namespace

// Tries a hardware renderer, then a software one for the window, then an off-screen surface. The
// screen size is set before the first view is taken, and the helpers are made before ctx_, which
// is handed their plain pointers.
RenderSystem::RenderSystem(Runtime& rt) {
    const RuntimeOptions& o = rt.options();
    // "0" is nearest-pixel sampling. SDL applies the hint as a texture is created, so it comes
    // before any texture of this renderer.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (!o.headless && SDL_WasInit(SDL_INIT_VIDEO)) {
        window_ = std::make_unique<Window>("Gatecrash", o.screenWidth, o.screenHeight);
        if (window_->ok()) {
            renderer_ = SDL_CreateRenderer(window_->sdl(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            hardware_ = renderer_ != nullptr;
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_->sdl(), -1, SDL_RENDERER_SOFTWARE);
            if (!renderer_) Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        } else {
            window_.reset();
        }
    } else if (!o.headless) {
        Log::Warning("SDL video is not started; drawing off-screen");
    }
    // From here on, a window implies a renderer: a window that got none is dropped and drawing
    // goes off-screen.
    if (window_ && renderer_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        Screen::SetSize(w, h);
    } else {
        window_.reset();
        CreateTarget(o.screenWidth, o.screenHeight);
    }
    if (renderer_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SpriteSheet::RendererCreated(renderer_);
    }
    // Made even without a renderer, because textCache() and EndFrame use it unchecked.
    text_ = std::make_unique<TextCache>(renderer_);
    if (renderer_) {
        copier_ = std::make_unique<ClippedCopy>(renderer_);
        fill_ = std::make_unique<BlendedFill>(renderer_);
    }
    ctx_ = DrawContext(renderer_, CurrentView().view, copier_.get(), fill_.get());
    listener_ = SdlEvents::Listen([this](const SDL_Event& e) {
        // Key repeats are ignored, so holding F1 toggles once.
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1) showColliders = !showColliders;
    });
    items_.reserve(1024);
    stack_.reserve(256);
}

// The listener captures this, so it goes first. The helpers are released while their renderer
// still exists, the surface outlives the software renderer drawing into it, and the window goes
// last.
RenderSystem::~RenderSystem() {
    SdlEvents::Remove(listener_);
    text_.reset();
    copier_.reset();
    fill_.reset();
    if (renderer_) {
        SpriteSheet::RendererDestroyed(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
    window_.reset();
}

// Sizes below 1 are raised to 1. On failure renderer_ stays null, which callers must expect.
void RenderSystem::CreateTarget(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::Error(std::string("No surface to draw into: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error(std::string("No software renderer: ") + SDL_GetError());
    Screen::SetSize(width, height);
}

void RenderSystem::SetViewSource(ViewSource source) { g_viewSource = source; }

RenderSystem::SceneView RenderSystem::CurrentView() const {
    SceneView seen;
    if (g_viewSource && g_viewSource(seen)) return seen;
    // Wipes whatever a source wrote before it returned false.
    seen = {};
    seen.view.width = Screen::width();
    seen.view.height = Screen::height();
    return seen;
}

void RenderSystem::AddSimulated(Renderer* r) {
    // A renderer listed twice would be advanced twice per frame.
    if (r && std::find(simulated_.begin(), simulated_.end(), r) == simulated_.end()) simulated_.push_back(r);
}

void RenderSystem::RemoveSimulated(Renderer* r) {
    auto it = std::find(simulated_.begin(), simulated_.end(), r);
    if (it != simulated_.end()) *it = nullptr;  // compacted after the walk; a Simulate may remove itself
}

void RenderSystem::AfterUpdate() {
    float dt = Time::deltaTime();
    // Walks by index and rereads the size, as a Simulate may add renderers and move the vector's
    // storage. One added during the walk is advanced in the same frame.
    for (size_t i = 0; i < simulated_.size(); ++i) {
        Renderer* r = simulated_[i];
        if (!r || !r->isActiveAndEnabled()) continue;
        Guard::Run("render Simulate", [&] { r->Simulate(dt); });
    }
    std::erase(simulated_, nullptr);
}

void RenderSystem::Render() {
    if (!renderer_) return;
    // Without a window, frames are skipped unless drawEveryFrame is set.
    if (window_ || drawEveryFrame) DrawFrame();
    if (window_) SDL_RenderPresent(renderer_);
}

void RenderSystem::EndFrame() {
    if (Time::frameCount() % 60 == 0) text_->Trim(Time::frameCount());
}

// Walks the hierarchy depth first with its own stack, numbering renderers as it meets them.
// Objects are pushed in reverse so they pop in order: roots A (with child A1) and B are visited as
// A, A1, B.
void RenderSystem::Collect() {
    items_.clear();
    stack_.clear();
    int seq = 0;
    const auto& roots = runtime().roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack_.push_back(it->get());
    while (!stack_.empty()) {
        SceneObject* o = stack_.back();
        stack_.pop_back();
        // Children are pushed only further down, so skipping an object here skips everything below
        // it.
        if (o->IsDestroying() || !o->activeSelf()) continue;
        for (auto& c : o->components()) {
            if (!c->enabled() || c->IsDestroying()) continue;
            if (auto* r = dynamic_cast<Renderer*>(c.get()))
                items_.push_back(
                    {r, r->sortingOrder, o->transform.position().z, static_cast<int>(r->drawKind()), seq++});
        }
        for (auto ch = o->children().rbegin(); ch != o->children().rend(); ++ch) stack_.push_back(ch->get());
    }
    // Back to front: sorting order, then farther (larger z) first, then kind, then hierarchy order.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        if (a.kind != b.kind) return a.kind < b.kind;
        // seq is unique, so no two items tie and the unstable std::sort gives the same order each
        // frame.
        return a.seq < b.seq;
    });
}

void RenderSystem::DrawFrame() {
    if (!renderer_) return;
    if (window_) {
        // The drawable can change size without an event reaching us (some window managers on a
        // fullscreen switch): take it fresh every frame and draw over all of it.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        // A failed query leaves 0 by 0, and the last known size is kept.
        if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetSize(w, h);
        SDL_RenderSetViewport(renderer_, nullptr);
    }
    // A software renderer draws into the window's surface, or into the headless target.
    if (fill_) fill_->SetTarget(window_ ? (hardware_ ? nullptr : SDL_GetWindowSurface(window_->sdl())) : surface_);
    SceneView seen = CurrentView();
    ctx_.SetView(seen.view);
    ctx_.ResetStats();
    const Color& bg = seen.background;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    Collect();
    for (auto& item : items_) Guard::Run("render Draw", [&] { item.renderer->Draw(ctx_); });
    // Counts the renderers asked to draw, including those that found nothing visible to draw.
    lastDrawn_ = static_cast<int>(items_.size());

    // Sorted only after a pass was added, since removal keeps the order. Debug passes go last, and
    // passes of equal order run in the order they were added.
    if (!passesSorted_) {
        std::stable_sort(passes_.begin(), passes_.end(), [](const PassSlot& a, const PassSlot& b) {
            if (a.debug != b.debug) return !a.debug;
            return a.order < b.order;
        });
        passesSorted_ = true;
    }
    for (size_t i = 0; i < passes_.size(); ++i) {
        if (passes_[i].debug && !showColliders) continue;
        // The copy keeps the function alive if the pass removes itself while running.
        Pass fn = passes_[i].fn;  // a pass may add or remove passes
        Guard::Run("render pass", [&] { fn(ctx_); });
    }
    // SDL may queue draw commands; this carries them out without presenting.
    SDL_RenderFlush(renderer_);
}

// Overlay and debug passes share one counter, so an id names a single pass. Ids start at 1 and
// aren't reused after removal.
int RenderSystem::AddOverlayPass(Pass pass, int order) {
    passes_.push_back({nextPass_, order, false, std::move(pass)});
    passesSorted_ = false;
    return nextPass_++;
}

int RenderSystem::AddDebugPass(Pass pass, int order) {
    passes_.push_back({nextPass_, order, true, std::move(pass)});
    passesSorted_ = false;
    return nextPass_++;
}

void RenderSystem::RemovePass(int id) {
    std::erase_if(passes_, [id](const PassSlot& p) { return p.id == id; });
}

// Draws a fresh frame and reads it back from the renderer, so the picture shows the scene as it is
// now, not the last frame presented.
bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!renderer_) {
        Log::Error("Screenshot " + path + " not written: nothing to draw with");
        return false;
    }
    DrawFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok =
        shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    // Fetched at once, before another SDL call can replace the message. It covers both a failed
    // surface and a failed read.
    std::string error = ok ? "" : SDL_GetError();
    if (ok) {
        // Screenshots are opaque, whatever the back buffer's alpha holds.
        SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
        for (int y = 0; y < h; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + static_cast<ptrdiff_t>(y) * shot->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
        }
        ok = PngFile::Save(shot, path, error);
    }
    if (!ok) Log::Error("Screenshot " + path + " not written: " + error);
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

Color RenderSystem::ReadPixel(int x, int y) {
    if (!renderer_) return Color::Clear();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h) return Color::Clear();
    Uint32 p = 0;
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4) != 0) return Color::Clear();
    // Unpacks ARGB into red, green, blue, alpha: ff102030 (hex) gives red 10, green 20, blue 30
    // and alpha ff.
    return Color::RGB8((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff, (p >> 24) & 0xff);
}

}  // namespace engine
