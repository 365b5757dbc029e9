/*
 * Feeds a leaf's stored bit from two sources: the value preset in the scene, applied at wake, and
 * later blade hits. Both go through Store, so bit and picture change together, and a parent gate
 * picks the bit up when it asks for the result.
 */
#include "game/circuits/InputBlock.h"

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/PlayerAttack.h"

using namespace engine;

REGISTER_COMPONENT(InputBlock)
void InputBlock::Reflect(TypeBuilder<InputBlock>& t) {
    t.Base<DataStorer>();
    t.Field("sprites", &InputBlock::sprites);
    t.Field("PreAssignState", &InputBlock::PreAssignState);
    t.Private("_spriteRenderer", &InputBlock::_spriteRenderer);
}

void InputBlock::Awake() {
    DataStorer::Awake();
    _spriteRenderer = GetComponent<SpriteRenderer>();
    // An empty block keeps whatever picture the scene gave it.
    if (PreAssignState != PreAssignType::empty) Store(PreAssignState == PreAssignType::one);
}

void InputBlock::OnTriggerEnter(Collider& other) {
    if (isLocked || !AnimationFinished() || !other.sceneObject().parent()) return;
    const Player::PlayerAttack* attack = Player::PlayerAttack::FindOn(other);
    if (!attack) return;
    // A blade without a bit (category 2) leaves the stored bit untouched.
    if (attack->AttackCategory != Player::PlayerAttack::kZero && attack->AttackCategory != Player::PlayerAttack::kOne)
        return;
    Store(attack->AttackCategory == Player::PlayerAttack::kOne);
}

void InputBlock::Store(bool bit) {
    storedData = bit;
    const size_t i = bit ? 1 : 0;
    // The bit counts even when the renderer or the picture slot is missing.
    if (_spriteRenderer && i < sprites.size()) _spriteRenderer->sprite = sprites[i];
}
