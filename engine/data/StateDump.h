#pragma once
// A JSON picture of the whole running scene: every object with its path, active flag, layer, tag, world
// position and every registered field of every component. Deterministic for a deterministic run.
#include <string>

namespace engine {
class Runtime;
std::string DumpState(const Runtime& runtime);
}  // namespace engine
