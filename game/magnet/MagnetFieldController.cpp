/*
 * Holds the polarity only in the active flags of its children: Current reads them back and
 * SetMagnet changes them. Every access goes through Field, which finds a child by its index, so
 * the order of the children in the scene decides which polarity each one stands for.
 */
#include "game/magnet/MagnetFieldController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

REGISTER_COMPONENT(MagnetFieldController)
void MagnetFieldController::Reflect(engine::TypeBuilder<MagnetFieldController>& t) {
    t.Operation("SetMagnet", &MagnetFieldController::SetMagnet);
    t.Operation("DisableAll", &MagnetFieldController::DisableAll);
}

void MagnetFieldController::Awake() {
    if (sceneObject().children().size() != 2)
        engine::Log::Warning("MagnetFieldController on " + sceneObject().Path() + " has " +
                             std::to_string(sceneObject().children().size()) +
                             " children; it expects two (polarity Zero, then One)");
}

engine::SceneObject* MagnetFieldController::Field(int i) const {
    const auto& children = sceneObject().children();
    // Only the upper end is checked here, so i must not be negative; the callers pass 0 or 1.
    if (i < static_cast<int>(children.size())) return children[static_cast<size_t>(i)].get();
    if (!_missingLogged) {
        _missingLogged = true;
        engine::Log::Error("MagnetFieldController on " + sceneObject().Path() + " has no field " + std::to_string(i));
    }
    return nullptr;
}

int MagnetFieldController::Current() const {
    engine::SceneObject* zero = Field(0);
    engine::SceneObject* one = Field(1);
    bool zeroOn = zero && zero->activeSelf(), oneOn = one && one->activeSelf();
    // Equal flags mean both off or both on, and either counts as 2. With both on, SetMagnet(0) is
    // therefore not skipped as already done, and goes on to leave child 0 alone active.
    if (zeroOn == oneOn) return 2;
    return zeroOn ? 0 : 1;
}

void MagnetFieldController::SetMagnet(int magnetic) {
    if (magnetic < 0 || magnetic > 2) {
        engine::Log::Warning("MagnetFieldController on " + sceneObject().Path() + ": polarity " +
                             std::to_string(magnetic) + " is not 0, 1 or 2");
        return;
    }
    // Switching the live field off and on again would make its zones forget and re-find the hero.
    if (magnetic != 2 && Current() == magnetic) return;
    // Both go off before one comes on, so the two fields never overlap during a change.
    DisableAll();
    if (magnetic == 2) return;
    if (engine::SceneObject* field = Field(magnetic)) field->SetActive(true);
}

void MagnetFieldController::DisableAll() {
    for (int i = 0; i < 2; ++i)
        if (engine::SceneObject* field = Field(i)) field->SetActive(false);
}
