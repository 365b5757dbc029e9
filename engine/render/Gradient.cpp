/*
 * Evaluates a gradient by looking up colour and alpha separately, each in its own key list, and
 * joining the results at the end. Both lookups stop at the first key that reaches t, so the keys
 * must stand in ascending time; SetKeys sorts them, while writing the vectors directly does not.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {

REGISTER_STRUCT(GradientColorKey)
REGISTER_STRUCT(GradientAlphaKey)
REGISTER_STRUCT(Gradient)

void GradientColorKey::Reflect(TypeBuilder<GradientColorKey>& t) {
    t.Field("color", &GradientColorKey::color);
    t.Field("time", &GradientColorKey::time);
}

void GradientAlphaKey::Reflect(TypeBuilder<GradientAlphaKey>& t) {
    t.Field("alpha", &GradientAlphaKey::alpha);
    t.Field("time", &GradientAlphaKey::time);
}

void Gradient::Reflect(TypeBuilder<Gradient>& t) {
    t.Field("colorKeys", &Gradient::colorKeys);
    t.Field("alphaKeys", &Gradient::alphaKeys);
    t.Field("mode", &Gradient::mode);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
    // A stable sort keeps keys of equal time in the order given, and that order decides which
    // colour lies on which side of a hard edge.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

namespace {
// Index of the first key at or after t (the last one when t lies beyond them all).
template <class K> size_t StepKey(const std::vector<K>& keys, float t) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].time >= t) return i;
    // On an empty list this would wrap around, so Evaluate checks for keys first.
    return keys.size() - 1;
}
// The two keys around t and the blend between them.
template <class K> float Around(const std::vector<K>& keys, float t, size_t& lo, size_t& hi) {
    if (t <= keys.front().time) {
        lo = hi = 0;
        return 0;
    }
    if (t >= keys.back().time) {
        lo = hi = keys.size() - 1;
        return 0;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // With keys at 0.2 and 0.6, t = 0.3 gives lo 0, hi 1 and a blend of 0.1 / 0.4 = 0.25. Of
        // two keys sharing a time between the ends, the first closes the blend before it and the
        // second opens the one after.
        if (keys[i].time >= t) {
            lo = i - 1;
            hi = i;
            float span = keys[i].time - keys[i - 1].time;
            return span > 0 ? (t - keys[i - 1].time) / span : 1.f;
        }
    }
    lo = hi = keys.size() - 1;
    return 0;
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    t = math::Clamp01(t);
    Color c = Color::White();
    float a = 1;
    if (!colorKeys.empty()) {
        if (mode == GradientMode::Fixed) {
            c = colorKeys[StepKey(colorKeys, t)].color;
        } else {
            size_t lo, hi;
            float f = Around(colorKeys, t, lo, hi);
            c = Color::Lerp(colorKeys[lo].color, colorKeys[hi].color, f);
        }
    }
    if (!alphaKeys.empty()) {
        if (mode == GradientMode::Fixed) {
            a = alphaKeys[StepKey(alphaKeys, t)].alpha;
        } else {
            size_t lo, hi;
            float f = Around(alphaKeys, t, lo, hi);
            a = math::Lerp(alphaKeys[lo].alpha, alphaKeys[hi].alpha, f);
        }
    }
    // Alpha comes from the alpha keys alone; whatever alpha a colour key carries is overwritten
    // here.
    c.a = a;
    return c;
}

}  // namespace engine
