#include "game/ui/TouchLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRect.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(TouchLayout)

void TouchLayout::Reflect(engine::TypeBuilder<TouchLayout>& t) {
    t.Field("controls", &TouchLayout::controls);
    t.Field("fade", &TouchLayout::fade);
    t.Private("size", &TouchLayout::size);
    t.Private("opacity", &TouchLayout::opacity);
    t.Private("touchShown", &TouchLayout::touchShown_);
}

void TouchLayout::Awake() {
    if (!controls) {
        engine::Log::Warning(engine::Runtime::Describe(this) + ": no controls to lay out");
        return;
    }
    for (auto& child : controls->children())
        if (auto* r = child->GetComponent<engine::UIRect>()) placed_.push_back({engine::Ref<engine::UIRect>(r), r->anchoredPosition, r->sizeDelta});
}

void TouchLayout::OnEnable() {
    OnSettingsChanged();
    GameSettings::changed.Subscribe(this, &TouchLayout::OnSettingsChanged);
    if (engine::EventSystem* es = engine::EventSystem::Current()) {
        es->touchModeChanged.Subscribe(this, &TouchLayout::OnTouchMode);
        OnTouchMode(es->touchMode());
    }
}

void TouchLayout::OnDisable() {
    GameSettings::changed.Unsubscribe(this, &TouchLayout::OnSettingsChanged);
    if (engine::EventSystem* es = engine::EventSystem::Current()) es->touchModeChanged.Unsubscribe(this, &TouchLayout::OnTouchMode);
}

void TouchLayout::OnSettingsChanged() {
    const GameSettings& s = GameSettings::Current();
    SetLayout(s.touchSize, s.touchOpacity);
}

void TouchLayout::SetLayout(float newSize, float newOpacity) {
    size = std::clamp(std::isfinite(newSize) ? newSize : 1.f, kMinSize, kMaxSize);
    opacity = std::clamp(std::isfinite(newOpacity) ? newOpacity : 1.f, kMinOpacity, 1.f);
    Apply();
}

void TouchLayout::Apply() {
    for (const Placed& p : placed_) {
        if (engine::UIRect* r = p.rect.get()) {
            r->anchoredPosition = p.position * size;
            r->sizeDelta = p.sizeDelta * size;
        }
    }
    if (engine::CanvasGroup* g = fade.get()) g->alpha = opacity;
    FrameCameras(touchShown_);
}

float TouchLayout::SideReach() const {
    float reach = 0;
    for (const Placed& p : placed_) {
        engine::UIRect* r = p.rect.get();
        if (!r || r->anchorMin.x != r->anchorMax.x || r->anchorMin.x == 0.5f) continue;  // only side-hung ones
        float fromEdge = r->anchorMin.x < 0.5f ? p.position.x : -p.position.x;
        reach = std::max(reach, (fromEdge + p.sizeDelta.x * 0.5f) * size);
    }
    return reach;
}

void TouchLayout::OnTouchMode(bool on) {
    touchShown_ = on;
    FrameCameras(on);
}

void TouchLayout::FrameCameras(bool touch) const {
    // The canvas is kReferenceHeight units high, so the reach in view heights holds at every aspect ratio.
    float overscan = touch ? SideReach() / engine::Canvas::kReferenceHeight : 0.f;
    std::vector<engine::VirtualCamera*> cameras;
    runtime().FindObjectsOfType(cameras, true);
    for (engine::VirtualCamera* c : cameras) c->sideOverscan = overscan;
}
