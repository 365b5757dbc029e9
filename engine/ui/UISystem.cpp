#include "engine/ui/UISystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

[[maybe_unused]] const bool registered = RegisterSystem([](Runtime& rt) { return std::make_unique<UISystem>(rt); });

UIBox Intersect(const UIBox& a, const UIBox& b) {
    UIBox r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
    if (r.max.x < r.min.x) r.max.x = r.min.x;
    if (r.max.y < r.min.y) r.max.y = r.min.y;
    return r;
}

// A canvas under another canvas is drawn as part of the outer one.
bool IsRoot(const Canvas* c) {
    for (SceneObject* p = c->sceneObject().parent(); p; p = p->parent())
        if (Canvas* outer = p->GetComponent<Canvas>(); outer && outer->enabled()) return false;
    return true;
}

}  // namespace

UISystem::UISystem(Runtime&) {
    canvases_.reserve(16);
    sorted_.reserve(16);
    drawOrder_.reserve(16);
    items_.reserve(256);
}

// The pass is left with the render system: both go when the runtime does, and nothing draws then.
UISystem::~UISystem() = default;

void UISystem::EnsurePass() {
    if (passId_) return;
    RenderSystem* rs = runtime().GetSystem<RenderSystem>();
    if (!rs) return;
    // Capturing only `this` keeps the pass small enough to copy without allocating each frame.
    passId_ = rs->AddOverlayPass([this](DrawContext& ctx) { Draw(ctx); });
}

void UISystem::AddCanvas(Canvas* c) {
    EnsurePass();  // the render system may have been made after this one
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UISystem::RemoveCanvas(Canvas* c) { std::erase(canvases_, c); }

const std::vector<Canvas*>& UISystem::canvases() {
    sorted_.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && IsRoot(c)) sorted_.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a few canvases at most).
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && sorted_[j]->sortingOrder < sorted_[j - 1]->sortingOrder; --j)
            std::swap(sorted_[j], sorted_[j - 1]);
    return sorted_;
}

void UISystem::CollectObject(SceneObject& obj, GroupState state, bool clipped, UIBox clip) {
    if (!obj.activeSelf() || obj.IsDestroying()) return;
    if (CanvasGroup* g = obj.GetComponent<CanvasGroup>(); g && g->enabled()) state = g->Apply(state);
    if (RectMask* m = obj.GetComponent<RectMask>(); m && m->enabled()) {
        if (UIRect* r = obj.GetComponent<UIRect>()) {
            UIBox own = r->Box();
            clip = clipped ? Intersect(clip, own) : own;
            clipped = true;
        }
    }
    for (auto& c : obj.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->IsDestroying())
            items_.push_back({g, state.alpha, state.blocksRaycasts, clipped, clip});
    for (auto& ch : obj.children()) CollectObject(*ch, state, clipped, clip);
}

void UISystem::Collect(Canvas& canvas) {
    items_.clear();
    // Groups above the canvas count too.
    GroupState above;
    if (SceneObject* p = canvas.sceneObject().parent()) above = CanvasGroup::StateOf(*p);
    CollectObject(canvas.sceneObject(), above, false, {});
}

Graphic* UISystem::Raycast(Vec2 screen) {
    const auto& order = canvases();
    for (size_t ci = order.size(); ci-- > 0;) {
        Canvas* canvas = order[ci];
        Vec2 p = canvas->ScreenToCanvas(screen);
        Collect(*canvas);
        for (size_t i = items_.size(); i-- > 0;) {
            const Item& it = items_[i];
            if (!it.blocks || !it.graphic->raycastTarget) continue;
            if (it.clipped && !it.clip.Contains(p)) continue;
            if (it.graphic->HitTest(p)) return it.graphic;
        }
    }
    return nullptr;
}

void UISystem::Draw(DrawContext& ctx) {
    // Copied: a canvas enabled while drawing (it should not be) must not invalidate the walk.
    drawOrder_ = canvases();
    for (Canvas* canvas : drawOrder_) {
        Collect(*canvas);
        bool clipOn = false;
        for (const Item& it : items_) {
            if (it.alpha <= 0) continue;
            if (ctx.sdl()) {
                if (it.clipped) {
                    ScreenRect s = canvas->ToScreen(it.clip);
                    SDL_Rect r{static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)),
                               static_cast<int>(std::ceil(s.w)), static_cast<int>(std::ceil(s.h))};
                    SDL_RenderSetClipRect(ctx.sdl(), &r);
                    clipOn = true;
                } else if (clipOn) {
                    SDL_RenderSetClipRect(ctx.sdl(), nullptr);
                    clipOn = false;
                }
            }
            Graphic* g = it.graphic;
            try {
                g->DrawUI(ctx, *canvas, it.alpha);
            } catch (const std::exception& e) {
                Log::Error(Runtime::Describe(g) + ": " + e.what());
            }
        }
        if (clipOn && ctx.sdl()) SDL_RenderSetClipRect(ctx.sdl(), nullptr);
    }
}

}  // namespace engine
