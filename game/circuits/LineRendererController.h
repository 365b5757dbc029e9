#pragma once
// LineRendererController: a plain signal line. At start it splits each segment of the line into
// `smoothAmount` points; every frame it colours the line `startColor` up to `percentage` of its length and
// `baseColor` after it, with a step gradient.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class LineRenderer;
}

class LineRendererController : public engine::Behaviour {
public:
    /// Fewest points a segment can be split into (both of its ends).
    static constexpr int kMinSmooth = 2;

    engine::Ref<engine::LineRenderer> lr;
    int smoothAmount = 10;                             ///< points per authored segment after smoothing
    engine::Color baseColor = engine::Color::White();  ///< beyond `percentage`
    engine::Color startColor{1, 0, 0, 1};              ///< up to `percentage`
    float percentage = 1;                              ///< split point along the length, 0..1

    void Start() override;
    void Update() override { SetColorAndPercentage(); }
    /// Replaces the line's points by `amount` points a segment, each segment from its first to its last point.
    void SmoothLine(int amount);

private:
    void SetColorAndPercentage();
    REFLECT_TYPE(LineRendererController)
};
