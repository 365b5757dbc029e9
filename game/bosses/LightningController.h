#pragma once
// A row of lamps counting in binary: lamp i shows bit i of the number (the animation bool "Lightning"),
// and a text shows "=" and the number in decimal. While IsCounting it counts up one every CountingInterval
// seconds of scaled frame time and starts again at 0 past the largest number the lamps can show.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class AnimationController;
}

class LightningController : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> numberText;  ///< shows the number: its UI Text or world TextRenderer
    std::vector<engine::Ref<engine::AnimationController>> animators;  ///< entry i shows bit i
    float CountingInterval = 0.5f;                                    ///< seconds of scaled frame time per count
    bool IsCounting = false;

    void Awake() override;
    void Update() override;
    /// Shows `number` on the lamps and the text; a number the lamps cannot show is refused (logged).
    void SetInt(int number);

    int number() const { return lightningNumber; }

private:
    /// One past the largest number the lamps show (2 to the number of lamps).
    long long Limit() const;

    int lightningNumber = 0;
    float countingTime = 0;
    int _lightningHash = 0;
    REFLECT_TYPE(LightningController)
};
