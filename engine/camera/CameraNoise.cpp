#include "engine/camera/CameraNoise.h"

#include <cmath>

namespace engine {

REGISTER_COMPONENT(CameraNoise)

void CameraNoise::Reflect(TypeBuilder<CameraNoise>& t) {
    t.Field("amplitudeGain", &CameraNoise::amplitudeGain);
    t.Field("frequencyGain", &CameraNoise::frequencyGain);
    t.Field("amplitude", &CameraNoise::amplitude);
    t.Field("frequency", &CameraNoise::frequency);
    t.Private("_phase", &CameraNoise::phase_);
}

void CameraNoise::Advance(float dt) {
    phase_ += dt * frequency * frequencyGain;
    // Keep the phase small so float precision holds over a long session.
    if (phase_ > 1000.f) phase_ = std::fmod(phase_, 1000.f);
}

Vec2 CameraNoise::Offset() const {
    float a = amplitude * amplitudeGain * playerScale;
    if (a == 0) return {0, 0};
    constexpr float tau = 2 * math::Pi;
    // Two incommensurate sines per axis read as an irregular shake, and repeat exactly for a given time.
    float x = 0.6f * std::sin(tau * phase_ + 0.3f) + 0.4f * std::sin(tau * 2.3f * phase_ + 1.7f);
    float y = 0.6f * std::sin(tau * 1.1f * phase_ + 2.1f) + 0.4f * std::sin(tau * 2.9f * phase_ + 0.5f);
    return {a * x, a * y};
}

}  // namespace engine
