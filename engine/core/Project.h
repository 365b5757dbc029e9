#pragma once
// Project-wide settings from assets/project.yaml: layers, the collision matrix, tags, fixed step, gravity.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A set of layers as bits (bit i = layer i).
struct LayerMask {
    uint32_t value = 0;
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    /// Mask of the named layers; unknown names are logged and skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

struct ProjectSettings {
    std::array<std::string, 32> layers{};  ///< empty name: unused slot
    std::array<uint32_t, 32> collides{};   ///< collides[i] bit j: layers i and j collide
    std::vector<std::string> tags{"Untagged", "Player", "Enemy"};
    float fixedDeltaTime = 1.f / 60.f;
    Vec2 gravity{0, -9.81f};

    ProjectSettings();
    /// The settings in force (defaults until assets/project.yaml is read).
    static ProjectSettings& instance();
    bool Collides(int a, int b) const { return a >= 0 && b >= 0 && a < 32 && b < 32 && (collides[a] >> b) & 1u; }
};

struct Layers {
    /// Index of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
};

}  // namespace engine
