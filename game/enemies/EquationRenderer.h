#pragma once
// Draws an enemy's equation with five glyph slots: first digit, three operator letters, second digit.
// Digits are tinted by their bit; operator letters keep their slot's own colour.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "game/enemies/EnemyHealth.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class EquationRenderer : public engine::Behaviour {
public:
    /// Index of each glyph in `sprites`.
    enum class SpriteCode { zero = 0, one = 1, A = 2, D = 3, N = 4, O = 5, R = 6, T = 7, X = 8 };
    static constexpr int kSlotCount = 5;
    static constexpr int kGlyphCount = 9;
    /// Local x of slot 0 and the distance between slots, world units.
    static constexpr float kFirstSlotX = -1.5f;
    static constexpr float kSlotSpacing = 0.75f;
    /// Local x of OR's two letters, drawn close together around the hidden middle slot.
    static constexpr float kOrLetterX = 0.375f;

    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;  ///< 0 first digit, 1-3 letters, 4 second digit
    std::vector<std::shared_ptr<engine::Sprite>> sprites;              ///< glyphs indexed by SpriteCode
    engine::Color colorZero{0.f, 0.8352941f, 0.92941177f, 1.f};        ///< (0, 213, 237)
    /// (255, 111, 168): bit One's magenta made lighter, so a red-blind eye still sees it bright on navy.
    engine::Color colorOne{1.f, 0.43529412f, 0.65882355f, 1.f};

    void Awake() override;

    /// Slot 0 shows "1" in colorOne or "0" in colorZero. Safe in physics callbacks.
    void RenderFirstNumber(bool isOne);
    /// Slot 4, the same way.
    void RenderSecondNumber(bool isOne);
    /// Lays the slots out and draws the operator letters; hides the slots NOT and OR leave empty.
    void RenderOperation(EnemyHealth::OperationType type);
    /// Shows or hides all five slots.
    void AbleEquation(bool isactive);

private:
    /// The renderer of a slot, or null (a slot left empty in data was reported at wake).
    engine::SpriteRenderer* Slot(int index) const;
    void Show(int slot, SpriteCode code);
    void Hide(int slot);
    void RenderNumber(int slot, bool isOne);

    REFLECT_TYPE(EquationRenderer)
};

REFLECT_ENUM(EquationRenderer::SpriteCode, "zero", "one", "A", "D", "N", "O", "R", "T", "X")
