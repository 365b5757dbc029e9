#pragma once
// NameHash: the id of a name that runtime code looks up often (animation parameters, states, drivers).
// Hash once when a behaviour wakes, then pass the id; hashing never allocates.
#include <cstdint>
#include <string_view>

namespace engine {

/// 32-bit FNV-1a of the name's bytes; equal names always give equal ids.
constexpr int NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace engine
