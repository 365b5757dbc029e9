#include "game/combat/FixedStopwatch.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace Common {

REGISTER_STRUCT(FixedStopwatch)
void FixedStopwatch::Reflect(engine::TypeBuilder<FixedStopwatch>& t) {
    t.Field("cooldown", &FixedStopwatch::cooldown);
    t.Field("duration", &FixedStopwatch::duration);
    t.Private("_timestamp", &FixedStopwatch::_timestamp);
}

float FixedStopwatch::Elapsed() const { return engine::Time::fixedTime() - _timestamp; }

float FixedStopwatch::Completion() const {
    float elapsed = Elapsed();
    // A zero duration would divide by zero: it is complete as soon as any time has passed.
    if (duration <= 0) return elapsed > 0 ? 1.f : 0.f;
    return engine::math::Clamp01(elapsed / duration);
}

void FixedStopwatch::Split() { _timestamp = engine::Time::fixedTime(); }

void FixedStopwatch::Reset() { _timestamp = engine::Time::fixedTime() - cooldown - duration - 1; }

}  // namespace Common
