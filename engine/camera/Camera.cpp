/*
 * Keeps a process-wide list of enabled cameras and picks the main one from it for the current
 * runtime. The renderer gets its view and background through a callback installed during static
 * initialisation. Point conversions build a fresh View on each call, so they follow the present
 * position, size and screen.
 */
#include "engine/camera/Camera.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"

namespace engine {

REGISTER_COMPONENT(Camera)

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("backgroundColor", &Camera::backgroundColor);
}

namespace {
// Enabled cameras register themselves, so finding the main one never walks the scene.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// The renderer draws through the main camera; it cannot ask for it itself, being below this layer.
bool MainCameraView(RenderSystem::SceneView& out) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    out.view = cam->view();
    out.background = cam->backgroundColor;
    return true;
}
// The comma expression makes the call and yields true, which lets a namespace-scope constant run
// it before main().
[[maybe_unused]] const bool g_viewSourceSet = (RenderSystem::SetViewSource(MainCameraView), true);

}  // namespace

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

Camera* Camera::main() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : Enabled()) {
        // The list is shared by all runtimes, so cameras of another one are passed over here.
        if (c->IsDestroying() || c->sceneObject().runtime() != rt || !c->isActiveAndEnabled()) continue;
        if (c->sceneObject().CompareTag("MainCamera")) return c;
        // Kept only as a fallback: a tagged camera later in the list still wins over it.
        if (!first) first = c;
    }
    return first;
}

Vec2 Camera::position() const { return transform().position().xy(); }

float Camera::aspect() {
    // A screen without height would divide by zero, so 16:9 stands in.
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 16.f / 9.f;
}

View Camera::view() const {
    View v;
    v.position = position();
    // Written so that zero, negative and NaN sizes all fall to the small positive floor.
    v.orthographicSize = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    v.width = Screen::width();
    v.height = Screen::height();
    return v;
}

Vec2 Camera::WorldToScreen(Vec3 world) const { return view().WorldToScreen(world.xy()); }
Vec3 Camera::ScreenToWorld(Vec2 screen) const { return Vec3{view().ScreenToWorld(screen), 0}; }

}  // namespace engine
