/*
 * Turns an equation into sprites, tints and local positions on the slot renderers. Both digits go
 * through RenderNumber, and the operator letters go through Show after their slots are laid out
 * again. Drawing sets a slot's sprite but never enables the slot, so AbleEquation(true) has to
 * come before RenderOperation: called afterwards, it would bring back the slots that the operator
 * hid.
 */
#include "game/enemies/EquationRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_COMPONENT(EquationRenderer)
void EquationRenderer::Reflect(engine::TypeBuilder<EquationRenderer>& t) {
    t.Field("spriteRenderers", &EquationRenderer::spriteRenderers);
    t.Field("sprites", &EquationRenderer::sprites);
    t.Field("colorZero", &EquationRenderer::colorZero);
    t.Field("colorOne", &EquationRenderer::colorOne);
    t.Operation("AbleEquation", &EquationRenderer::AbleEquation);
    t.Operation("RenderFirstNumber", &EquationRenderer::RenderFirstNumber);
    t.Operation("RenderSecondNumber", &EquationRenderer::RenderSecondNumber);
}

void EquationRenderer::Awake() {
    // Say once what is missing; drawing then skips the gaps instead of reading past the lists.
    if (spriteRenderers.size() != kSlotCount)
        engine::Log::Warning("EquationRenderer on " + sceneObject().Path() + " has " +
                             std::to_string(spriteRenderers.size()) + " glyph slots, needs 5");
    if (sprites.size() != kGlyphCount)
        engine::Log::Warning("EquationRenderer on " + sceneObject().Path() + " has " + std::to_string(sprites.size()) +
                             " glyph sprites, needs 9");
}

// Gives null both for an index outside the list and for an empty reference, so callers need just
// one test.
engine::SpriteRenderer* EquationRenderer::Slot(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= spriteRenderers.size()) return nullptr;
    return spriteRenderers[static_cast<size_t>(index)].get();
}

void EquationRenderer::Show(int slot, SpriteCode code) {
    engine::SpriteRenderer* r = Slot(slot);
    if (!r) return;
    const auto i = static_cast<size_t>(code);
    // A code beyond the loaded glyphs clears the sprite, so the slot doesn't keep a letter from
    // the previous equation.
    r->sprite = i < sprites.size() ? sprites[i] : nullptr;
}

void EquationRenderer::Hide(int slot) {
    if (engine::SpriteRenderer* r = Slot(slot)) r->SetEnabled(false);
}

void EquationRenderer::RenderNumber(int slot, bool isOne) {
    Show(slot, isOne ? SpriteCode::one : SpriteCode::zero);
    if (engine::SpriteRenderer* r = Slot(slot)) r->color = isOne ? colorOne : colorZero;
}

void EquationRenderer::RenderFirstNumber(bool isOne) { RenderNumber(0, isOne); }
void EquationRenderer::RenderSecondNumber(bool isOne) { RenderNumber(kSlotCount - 1, isOne); }

// The reset puts slots 0 to 4 at x = -1.5, -0.75, 0, 0.75 and 1.5. It touches only x and enables
// nothing, so a slot hidden for an earlier operator stays hidden until AbleEquation(true).
void EquationRenderer::RenderOperation(EnemyHealth::OperationType type) {
    // Back to the regular spacing first: a previous OR moved its letters together.
    for (int i = 0; i < kSlotCount; ++i)
        if (engine::SpriteRenderer* r = Slot(i)) r->transform().localPosition.x = kFirstSlotX + kSlotSpacing * i;

    using Op = EnemyHealth::OperationType;
    switch (type) {
        case Op::NOT:
            // NOT takes a single operand, so the first digit's slot goes dark and the second digit
            // stays.
            Hide(0);
            Show(1, SpriteCode::N);
            Show(2, SpriteCode::O);
            Show(3, SpriteCode::T);
            break;
        case Op::AND:
            Show(1, SpriteCode::A);
            Show(2, SpriteCode::N);
            Show(3, SpriteCode::D);
            break;
        case Op::OR: {
            engine::SpriteRenderer* first = Slot(1);
            engine::SpriteRenderer* last = Slot(3);
            if (first && last) {
                // Moves the letters only when both exist. They end up at -0.375 and 0.375, which
                // is again 0.75 apart, and both take the first letter's y and z.
                const engine::Vec3 p = first->transform().localPosition;
                first->transform().localPosition = {-kOrLetterX, p.y, p.z};
                last->transform().localPosition = {kOrLetterX, p.y, p.z};
            }
            Show(1, SpriteCode::O);
            Hide(2);
            Show(3, SpriteCode::R);
            break;
        }
        case Op::XOR:
            Show(1, SpriteCode::X);
            Show(2, SpriteCode::O);
            Show(3, SpriteCode::R);
            break;
    }
}

// Switches every slot alike, without regard to the operator last drawn.
void EquationRenderer::AbleEquation(bool isactive) {
    for (auto& ref : spriteRenderers)
        if (engine::SpriteRenderer* r = ref.get()) r->SetEnabled(isactive);
}
