#pragma once
// UISystem: keeps the enabled canvases, draws them above the world (an overlay pass of the render system)
// and answers which UI graphic lies under a screen point. Canvases draw in ascending sortingOrder (ties in
// the order they were enabled), each in hierarchy order, parents before children; a pointer hits the
// topmost graphic that is a raycast target and not under a canvas group that lets pointers through.
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Canvas;
class DrawContext;
class Graphic;

class UISystem : public System {
public:
    explicit UISystem(Runtime& rt);
    ~UISystem() override;

    int Order() const override { return 50; }
    void BeginFrame() override { EnsurePass(); }
    void BeforeRender() override { EnsurePass(); }

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    /// Enabled canvases in drawing order.
    const std::vector<Canvas*>& canvases();

    /// The topmost graphic pointers can hit at a point in screen pixels; nullptr when none.
    Graphic* Raycast(Vec2 screen);
    /// Draws every canvas. The render system's overlay pass calls it; never from a physics callback.
    void Draw(DrawContext& ctx);

private:
    struct Item {
        Graphic* graphic;
        float alpha;
        bool blocks;
        bool clipped;
        UIBox clip;
    };
    void EnsurePass();
    void Collect(Canvas& canvas);
    void CollectObject(SceneObject& obj, GroupState state, bool clipped, UIBox clip);

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<Canvas*> drawOrder_;
    bool dirty_ = true;
    std::vector<Item> items_;
    int passId_ = 0;
};

}  // namespace engine
