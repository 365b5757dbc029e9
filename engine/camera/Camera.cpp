#include "engine/camera/Camera.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"

namespace engine {

REGISTER_COMPONENT(Camera)

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    // Asked every frame: remember the answer while it stays usable.
    static Ref<Camera> cached;
    static const Runtime* cachedFor = nullptr;
    if (cachedFor == rt && cached && cached->isActiveAndEnabled() && !cached->IsDestroying()) return cached.get();
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (auto& root : rt->roots()) {
        if (root->IsDestroying() || !root->activeSelf()) continue;
        std::vector<SceneObject*> stack{root.get()};
        while (!stack.empty() && !tagged) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf() || o->IsDestroying()) continue;
            if (Camera* c = o->GetComponent<Camera>(); c && c->enabled()) {
                if (o->CompareTag("MainCamera")) tagged = c;
                else if (!first) first = c;
            }
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
        }
        if (tagged) break;
    }
    cached = tagged ? tagged : first;
    cachedFor = rt;
    return cached.get();
}

Vec2 Camera::position() const { return transform().position().xy(); }

float Camera::aspect() { return Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 16.f / 9.f; }

View Camera::view() const {
    View v;
    v.position = position();
    v.orthographicSize = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    v.width = Screen::width();
    v.height = Screen::height();
    return v;
}

Vec2 Camera::WorldToScreen(Vec3 world) const { return view().WorldToScreen(world.xy()); }
Vec3 Camera::ScreenToWorld(Vec2 screen) const { return Vec3{view().ScreenToWorld(screen), 0}; }

}  // namespace engine
