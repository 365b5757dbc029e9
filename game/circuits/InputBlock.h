#pragma once
// InputBlock: the leaf of a logic circuit. A hero blade of bit Zero or One struck into its trigger area makes
// it keep that bit and show its picture; a later blow overwrites it. Nothing is evaluated on a hit, and hits
// are ignored while the tree is locked or any of the block's animations still plays.
#include <memory>
#include <vector>

#include "game/circuits/DataStorer.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class InputBlock : public DataStorer {
public:
    enum class PreAssignType { empty = 0, zero = 1, one = 2 };

    std::vector<std::shared_ptr<engine::Sprite>> sprites =
        std::vector<std::shared_ptr<engine::Sprite>>(2);  ///< 0 Zero, 1 One
    PreAssignType PreAssignState = PreAssignType::empty;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    std::optional<bool> GetResult() override { return storedData; }
    void ChildLockSet(bool value) override { isLocked = value; }
    engine::Routine PlayFillAnimation() override { return FillOwnState(); }

    /// Keeps `bit` and shows its picture, as a blade of that bit would.
    void Store(bool bit);

private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    REFLECT_TYPE(InputBlock)
};

REFLECT_ENUM(InputBlock::PreAssignType, "empty", "zero", "one")
