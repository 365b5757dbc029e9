/*
 * Keeps a platform's picture and its walkable edge equally wide by setting both from one size.
 */
#include "game/circuits/PlatformController.h"

#include "engine/physics/EdgeCollider.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

REGISTER_COMPONENT(PlatformController)
void PlatformController::Reflect(TypeBuilder<PlatformController>& t) {
    t.Field("spriteRenderer", &PlatformController::spriteRenderer);
    t.Field("edgeCollider", &PlatformController::edgeCollider);
    t.Field("size", &PlatformController::size);
    t.Operation("UpdateSize", &PlatformController::UpdateSize);
}

void PlatformController::UpdateSize() {
    // Both components are looked up on every call, so the operation does not depend on Awake
    // having run.
    spriteRenderer = GetComponent<SpriteRenderer>();
    edgeCollider = GetComponent<EdgeCollider>();
    if (SpriteRenderer* sr = spriteRenderer.get()) sr->size = {size, sr->size.y};
    // A size of 2 gives an edge from -1 to 1, centred on the object.
    if (EdgeCollider* ec = edgeCollider.get()) ec->SetPoints({{-size / 2, 0}, {size / 2, 0}});
}
