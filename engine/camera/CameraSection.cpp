// The scene section `camera: {size: 7, follow: Hero}`: a "Main Camera" object with the Camera, a virtual
// camera following the named object and a still noise (scene events raise its gain to shake). `components`
// adds more, as an object entry's list does (a CameraSetter for zooms and shakes from scene events).
#include <set>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Codec.h"
#include "engine/data/SceneLoader.h"

namespace engine {
namespace {

// Builds the whole object first with defaults, then lets each key present override its part, and
// finally hands the object to the build's roots.
void BuildCamera(const YAML::Node& section, SceneBuild& build) {
    LoadContext& ctx = *build.ctx;
    if (!section.IsMap()) ctx.Fail(section, "'camera' is a map: {size: 7, follow: Hero}");
    static const std::set<std::string> keys{"size",       "follow",   "position",       "damping",
                                            "deadZone",   "confiner", "confineToTiles", "priority",
                                            "background", "shake",    "offset",         "components"};
    // Each key is checked against the list, so a misspelt one is reported at its own place in the
    // file rather than ignored.
    for (auto it = section.begin(); it != section.end(); ++it)
        if (!keys.count(it->first.Scalar())) ctx.Fail(it->first, "unknown camera key '" + it->first.Scalar() + "'");

    auto obj = std::make_unique<SceneObject>("Main Camera");
    obj->SetTag("MainCamera");
    auto* cam = static_cast<Camera*>(obj->AddComponentInstance(std::make_unique<Camera>()));
    auto* vc = static_cast<VirtualCamera*>(obj->AddComponentInstance(std::make_unique<VirtualCamera>()));
    auto* noise = static_cast<CameraNoise*>(obj->AddComponentInstance(std::make_unique<CameraNoise>()));
    // Gain 0 keeps the camera still whatever amplitude `shake` sets below.
    noise->amplitudeGain = 0;
    obj->transform.localPosition = {0, 0, -10};

    if (auto n = section["size"]) {
        float size = detail::ReadFloat(n, ctx);
        // The negated test also catches NaN, which `size <= 0` would let through.
        if (!(size > 0)) ctx.Fail(n, "the camera size must be above 0");
        // Both get the size because the director copies the live virtual camera's over the
        // Camera's in each LateFrame; set on the Camera alone, it would be lost.
        cam->orthographicSize = vc->orthographicSize = size;
    }
    // Only x and y come from the file; the depth stays at -10.
    if (auto n = section["position"]) obj->transform.localPosition = Vec3{detail::ReadVec2(n, ctx), -10};
    if (auto n = section["damping"]) {
        // One number serves both axes: 0.3 becomes {0.3, 0.3}. Otherwise it is read as a pair.
        if (n.IsScalar()) {
            float d = detail::ReadFloat(n, ctx);
            vc->damping = {d, d};
        } else vc->damping = detail::ReadVec2(n, ctx);
    }
    if (auto n = section["deadZone"]) vc->deadZone = detail::ReadVec2(n, ctx);
    if (auto n = section["offset"]) vc->followOffset = detail::ReadVec2(n, ctx);
    if (auto n = section["priority"]) vc->priority = detail::ReadInt(n, ctx);
    if (auto n = section["background"]) cam->backgroundColor = detail::ReadColor(n, ctx);
    // Sets the base amplitude only; it shows once something raises amplitudeGain above 0.
    if (auto n = section["shake"]) noise->amplitude = detail::ReadFloat(n, ctx);
    if (auto n = section["confiner"]) {
        if (!n.IsSequence() || n.size() != 4) ctx.Fail(n, "confiner is [minX, minY, maxX, maxY]");
        // An explicit confiner wins over the tile map's bounds, even though confineToTileMap is on
        // by default below.
        vc->useConfiner = true;
        vc->confinerMin = {detail::ReadFloat(n[0], ctx), detail::ReadFloat(n[1], ctx)};
        vc->confinerMax = {detail::ReadFloat(n[2], ctx), detail::ReadFloat(n[3], ctx)};
    }
    // A level is framed inside its tile map unless it says otherwise.
    vc->confineToTileMap = section["confineToTiles"] ? detail::ReadBool(section["confineToTiles"], ctx) : true;
    if (auto n = section["follow"]) {
        std::string name = detail::ReadString(n, ctx);
        if (!name.empty()) {
            // A bare name gets an '@' in front: Hero becomes @Hero. Names that already start with
            // '@' or contain a '/' pass unchanged, and an empty name follows nothing.
            std::string path = (name[0] == '@' || name.find('/') != std::string::npos) ? name : "@" + name;
            // The address is that of a member inside the component, so the component must stay
            // alive and in place until the reference is resolved. Moving `obj` into the roots
            // below moves only the pointer to the object.
            Ref<SceneObject>* slot = &vc->follow;
            ctx.DeferRef(n, path, slot, [slot](SceneObject* target) -> std::string {
                *slot = target;
                return "";
            });
        }
    }
    // Added after the section's own keys, when the three built-in components are already on the
    // object and configured.
    if (auto n = section["components"]) SceneLoader::AddComponents(*obj, n, ctx);
    build.roots.push_back(std::move(obj));
}

// Registration happens as a side effect of static initialisation; the constant exists to trigger
// it.
const bool g_registered = SceneLoader::RegisterSection("camera", BuildCamera);

}  // namespace
}  // namespace engine
