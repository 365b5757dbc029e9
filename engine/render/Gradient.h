#pragma once
// Gradient: colour along 0..1 from colour keys and alpha keys. Blend interpolates between keys; Fixed
// (step) gives each point the first key at or after it, so a key at 0.5 colours everything up to 0.5.
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace engine {

struct GradientColorKey {
    Color color = Color::White();
    float time = 0;  ///< 0..1
    REFLECT_TYPE(GradientColorKey)
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;  ///< 0..1
    REFLECT_TYPE(GradientAlphaKey)
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    std::vector<GradientColorKey> colorKeys;  ///< none: white
    std::vector<GradientAlphaKey> alphaKeys;  ///< none: opaque
    GradientMode mode = GradientMode::Blend;

    /// Replaces the keys (sorted by time here).
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    /// The colour at t (clamped to 0..1).
    Color Evaluate(float t) const;
    bool empty() const { return colorKeys.empty() && alphaKeys.empty(); }

    REFLECT_TYPE(Gradient)
};

}  // namespace engine

REFLECT_ENUM(engine::GradientMode, "Blend", "Fixed")
