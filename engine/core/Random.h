#pragma once
// The game's one random stream, seeded from the command line so headless runs repeat.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void Seed(uint32_t seed) { Engine().seed(seed); }
    /// Integer in [min, max): the upper bound is exclusive. Returns min when max <= min.
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Engine());
    }
    /// Float in [min, max], both ends included.
    static float Range(float min, float max) { return min + (max - min) * Value(); }
    /// Float in [0, 1], both ends included.
    static float Value() { return static_cast<float>(Engine()() % 16777217u) / 16777216.f; }
    /// A point inside the unit circle, uniformly.
    static Vec2 InsideUnitCircle() {
        for (;;) {
            Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
            if (p.SqrLength() <= 1.f) return p;
        }
    }

private:
    static std::mt19937& Engine() {
        static std::mt19937 e(0);
        return e;
    }
};

}  // namespace engine
