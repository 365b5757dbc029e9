#pragma once
// RenderSystem: draws each frame. With a window it uses a hardware SDL renderer when there is one and the
// software renderer otherwise; headless it draws with SDL's software renderer into a surface, so
// screenshots work in every mode (headless frames are drawn only when a screenshot asks, unless
// drawEveryFrame is set). Order: the world back to front (see Renderer.h), the overlay passes (the UI),
// then the debug passes while collider display is on (F1).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/DrawContext.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class BlendedFill;
class ClippedCopy;
class Renderer;
class Window;
class TextCache;

class RenderSystem : public System {
public:
    explicit RenderSystem(Runtime& rt);
    ~RenderSystem() override;

    void AfterUpdate() override;
    void Render() override;
    void EndFrame() override;
    int Order() const override { return 100; }

    /// Draws the current state of the scene into the back buffer (no present). Not from physics callbacks.
    void DrawFrame();
    /// Draws the frame and writes it as a PNG; false (logged) when it cannot be written.
    bool SaveScreenshot(const std::string& path);
    /// A pixel of the last drawn frame (tests); transparent black outside the screen.
    Color ReadPixel(int x, int y);

    using Pass = std::function<void(DrawContext&)>;
    /// Adds a screen-space pass drawn above the world, lower `order` first; returns an id for RemovePass.
    int AddOverlayPass(Pass pass, int order = 0);
    /// Adds a pass drawn last while `showColliders` is on.
    int AddDebugPass(Pass pass, int order = 0);
    void RemovePass(int id);

    /// Draw collider outlines (toggled with F1).
    bool showColliders = false;
    /// Headless runs draw every frame too (benchmarks); otherwise only screenshots draw.
    bool drawEveryFrame = false;

    bool hardware() const { return hardware_; }
    SDL_Renderer* sdl() const { return renderer_; }
    TextCache& textCache() { return *text_; }
    /// The context of the frame being drawn (view of the main camera at the last draw).
    DrawContext& context() { return ctx_; }
    /// Renderers drawn in the last frame.
    int lastDrawnCount() const { return lastDrawn_; }
    int lastDrawCalls() const { return ctx_.drawCalls(); }

    /// What the world is seen through this frame. The camera layer installs the source, as render sits below
    /// it; without a source, or when it has nothing, the screen's own view over black.
    struct SceneView {
        View view;
        Color background = Color::Black();
    };
    using ViewSource = bool (*)(SceneView& out);
    static void SetViewSource(ViewSource source);

    /// Components simulated every frame in AfterUpdate with scaled time (particles, shatter pieces).
    void AddSimulated(Renderer* r);
    void RemoveSimulated(Renderer* r);

private:
    struct Item {
        Renderer* renderer;
        int order;
        float z;
        int kind;
        int seq;
    };
    struct PassSlot {
        int id;
        int order;
        bool debug;
        Pass fn;
    };
    void CreateTarget(int width, int height);
    void Collect();
    SceneView CurrentView() const;

    std::unique_ptr<Window> window_;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
    bool hardware_ = false;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<ClippedCopy> copier_;
    std::unique_ptr<BlendedFill> fill_;
    DrawContext ctx_{nullptr, {}};
    std::vector<Item> items_;
    std::vector<SceneObject*> stack_;
    std::vector<PassSlot> passes_;
    std::vector<Renderer*> simulated_;
    int nextPass_ = 1;
    bool passesSorted_ = true;
    int listener_ = 0;
    int lastDrawn_ = 0;
};

}  // namespace engine
