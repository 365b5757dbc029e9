/*
 * Sets up a wire's materials once and then pushes the fill values into them every frame. Setup
 * looks up the property ids, fetches the renderer and its materials, and checks them; only a wire
 * that passes gets its tiling and its per-frame updates. The editing operation repeats the check
 * and the tiling on the shared materials.
 */
#include "game/circuits/WireController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

using namespace engine;

REGISTER_COMPONENT(WireController)
void WireController::Reflect(TypeBuilder<WireController>& t) {
    t.Field("singleWireLength", &WireController::singleWireLength);
    t.Field("wireZeroPercentage", &WireController::wireZeroPercentage);
    t.Field("wireZeroColor", &WireController::wireZeroColor);
    t.Field("wireZeroColorPercentage", &WireController::wireZeroColorPercentage);
    t.Field("wireOnePercentage", &WireController::wireOnePercentage);
    t.Field("wireOneColor", &WireController::wireOneColor);
    t.Field("wireOneColorPercentage", &WireController::wireOneColorPercentage);
    t.Private("materials", &WireController::materials);
    t.Private("lr", &WireController::lr);
    t.Operation("UpdateMatsFromEditor", &WireController::UpdateMatsFromEditor);
}

float WireController::WireLength(const LineRenderer& line) {
    float length = 0;
    for (int i = 1; i < line.positionCount(); ++i) {
        const Vec3 d = line.positions[i] - line.positions[i - 1];
        // Segments of 9 and 5 units give 8 + 4 = 12. One shorter than a unit counts negative,
        // which is why the sum is clamped at the end.
        length += d.Length() - 1;
    }
    return std::max(0.f, length);
}

void WireController::Start() { InitSetUp(); }

bool WireController::Usable(const std::vector<std::shared_ptr<Material>>& mats) {
    LineRenderer* line = lr.get();
    std::string why;
    if (!line) why = "has no LineRenderer";
    else if (line->positionCount() < 2) why = "has fewer than 2 points";
    else if (mats.size() < 3 || !mats[kBase] || !mats[kZeroFill] || !mats[kOneFill])
        why = "needs 3 materials (base, Zero fill, One fill)";
    if (why.empty()) return true;
    // Warns once per wire, however often the check fails.
    if (!_warned) Log::Warning(sceneObject().Path() + ": wire " + why + "; it is not drawn");
    _warned = true;
    if (line) line->SetEnabled(false);
    return false;
}

void WireController::InitSetUp() {
    // The ids must be known before the tiling or the fill values are written, as both use them to
    // address the shader properties.
    _tilingId = Material::PropertyToID("_Tiling");
    _fillingId = Material::PropertyToID("_FillingValue");
    _colorId = Material::PropertyToID("_Color");
    _blendId = Material::PropertyToID("_ColorBlendValue");
    lr = GetComponent<LineRenderer>();
    if (LineRenderer* line = lr.get()) materials = line->GetMaterials();
    _usable = Usable(materials);
    if (!_usable) return;
    SetTiling(materials);
    UpdateMaterials();
}

void WireController::SetTiling(std::vector<std::shared_ptr<Material>>& mats) {
    // A repeat length of 0 or less would divide by zero: one repeat then covers the whole wire.
    const float length = WireLength(*lr);
    // A length of 12 with 8 units per repeat gives a tiling of 1.5.
    const float tiling = singleWireLength > 0 ? length / singleWireLength : 1.f;
    for (auto& m : mats)
        if (m) m->SetFloat(_tilingId, tiling);
}

void WireController::UpdateMaterials() {
    // This flag stands for the check made at setup, so the two fill materials can be dereferenced
    // below without testing them each frame.
    if (!_usable) return;
    Material& zero = *materials[kZeroFill];
    zero.SetFloat(_fillingId, wireZeroPercentage);
    zero.SetColor(_colorId, wireZeroColor);
    zero.SetFloat(_blendId, wireZeroColorPercentage);
    Material& one = *materials[kOneFill];
    one.SetFloat(_fillingId, wireOnePercentage);
    one.SetColor(_colorId, wireOneColor);
    one.SetFloat(_blendId, wireOneColorPercentage);
}

void WireController::UpdateMatsFromEditor() {
    // An id of 0 means setup has not run yet, as when the operation is used before Start.
    if (!_tilingId) InitSetUp();
    LineRenderer* line = lr.get();
    if (!line) return;
    auto shared = line->sharedMaterials();
    // The shared list is checked on its own, since it is a different list from the one tested at
    // setup.
    if (!Usable(shared)) return;
    SetTiling(shared);
    UpdateMaterials();
}
