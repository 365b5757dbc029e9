/*
 * Scales a set of touch controls from their authored placement and tells the cameras how much room
 * they take. Awake records each control's offset and size once; Apply multiplies those records by
 * the fitted scale, so it can run any number of times without the scale building up. Settings
 * changes and a new screen size lead to Apply, which ends by updating the cameras, while a touch
 * mode change updates the cameras alone.
 */
#include "game/ui/TouchLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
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
    // Takes direct children that have a UIRect, at the placement they have before any scaling.
    for (auto& child : controls->children())
        if (auto* r = child->GetComponent<engine::UIRect>())
            placed_.push_back({engine::Ref<engine::UIRect>(r), r->anchoredPosition, r->sizeDelta});
}

void TouchLayout::OnEnable() {
    OnSettingsChanged();
    GameSettings::changed.Subscribe(this, &TouchLayout::OnSettingsChanged);
    if (engine::EventSystem* es = engine::GetSystem<engine::EventSystem>()) {
        es->touchModeChanged.Subscribe(this, &TouchLayout::OnTouchMode);
        // Picks up the mode already in force, which may have changed while this was not
        // subscribed.
        OnTouchMode(es->touchMode());
    }
}

void TouchLayout::OnDisable() {
    GameSettings::changed.Unsubscribe(this, &TouchLayout::OnSettingsChanged);
    if (engine::EventSystem* es = engine::GetSystem<engine::EventSystem>())
        es->touchModeChanged.Unsubscribe(this, &TouchLayout::OnTouchMode);
}

void TouchLayout::OnSettingsChanged() {
    const GameSettings& s = GameSettings::instance();
    SetLayout(s.touchSize, s.touchOpacity);
}

void TouchLayout::SetLayout(float newSize, float newOpacity) {
    // The finite check comes first because std::clamp lets NaN through: each comparison with it is
    // false.
    size = std::clamp(std::isfinite(newSize) ? newSize : 1.f, kMinSize, kMaxSize);
    opacity = std::clamp(std::isfinite(newOpacity) ? newOpacity : 1.f, kMinOpacity, 1.f);
    Apply();
}

float TouchLayout::FittedSize() const {
    // The controls under the left thumb and those under the right must not meet on a narrow screen: a
    // big layout on 4:3 grows only as far as leaves kMinMiddle between them.
    float left = 0, right = 0;
    for (const Placed& p : placed_) {
        engine::UIRect* r = p.rect.get();
        // Counts controls pinned to one side at the bottom; stretched, centred and higher ones do
        // not narrow the gap between the thumbs.
        if (!r || r->anchorMin.x != r->anchorMax.x || r->anchorMin.x == 0.5f || r->anchorMin.y != 0) continue;
        // The reach is the offset plus half the width: a control at x 150, 200 wide, reaches 250
        // units in. On the right the offsets are negative, hence the sign flip.
        if (r->anchorMin.x < 0.5f) left = std::max(left, p.position.x + p.sizeDelta.x * 0.5f);
        else right = std::max(right, -p.position.x + p.sizeDelta.x * 0.5f);
    }
    int w = engine::Screen::width(), h = engine::Screen::height();
    if (left + right <= 0 || w <= 0 || h <= 0) return size;
    float width = engine::Canvas::kReferenceHeight * static_cast<float>(w) / static_cast<float>(h);
    // With a canvas 960 wide and reaches summing to 1000, (960 - 60) / 1000 = 0.9, so a size of
    // 1.2 is cut to 0.9 and one of 0.8 stays. std::clamp needs size to be at least kMinSize, which
    // SetLayout ensures.
    return std::clamp((width - kMinMiddle) / (left + right), kMinSize, size);
}

void TouchLayout::Apply() {
    // Packs both dimensions into one number for LateUpdate to compare: 1280x720 gives 128000720.
    _fittedFor = engine::Screen::width() * 100000 + engine::Screen::height();
    const float fitted = FittedSize();
    for (const Placed& p : placed_) {
        if (engine::UIRect* r = p.rect.get()) {
            r->anchoredPosition = p.position * fitted;
            r->sizeDelta = p.sizeDelta * fitted;
        }
    }
    if (engine::CanvasGroup* g = fade.get()) g->alpha = opacity;
    FrameCameras(touchShown_);
}

// Unlike FittedSize, this counts side controls at any height, since a control higher up covers the
// view as well.
float TouchLayout::SideReach() const {
    float reach = 0;
    for (const Placed& p : placed_) {
        engine::UIRect* r = p.rect.get();
        if (!r || r->anchorMin.x != r->anchorMax.x || r->anchorMin.x == 0.5f) continue;  // only side-hung ones
        float fromEdge = r->anchorMin.x < 0.5f ? p.position.x : -p.position.x;
        reach = std::max(reach, (fromEdge + p.sizeDelta.x * 0.5f) * FittedSize());
    }
    return reach;
}

void TouchLayout::LateUpdate() {
    // A window resized or turned: fit the layout to the new width.
    if (_fittedFor != engine::Screen::width() * 100000 + engine::Screen::height()) Apply();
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
    // With touch off this is 0, which takes back the extra room given earlier.
    for (engine::VirtualCamera* c : cameras) c->sideOverscan = overscan;
}
