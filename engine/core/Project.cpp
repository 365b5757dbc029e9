/*
 * Holds one settings instance, built with defaults on first use, and resolves layer names against
 * it at each call, so a mask built earlier doesn't follow later renames.
 */
#include "engine/core/Project.h"

#include "engine/core/Log.h"

namespace engine {

ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    // All 32 bits set: every layer pair collides by default.
    collides.fill(0xffffffffu);
}

ProjectSettings& ProjectSettings::instance() {
    static ProjectSettings settings;
    return settings;
}

int Layers::NameToLayer(std::string_view name) {
    auto& l = ProjectSettings::instance().layers;
    // The lowest slot wins for a duplicate name, and an empty name never matches an unused slot.
    for (int i = 0; i < 32; ++i)
        if (!l[i].empty() && l[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= 32) return none;
    return ProjectSettings::instance().layers[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (auto n : names) {
        int l = Layers::NameToLayer(n);
        if (l < 0) Log::Warning("Unknown layer '" + std::string(n) + "'");
        else m.value |= 1u << l;
    }
    return m;
}

}  // namespace engine
