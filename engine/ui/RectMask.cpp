/*
 * Registers a component that carries no data; its presence is enough.
 */
#include "engine/ui/RectMask.h"

namespace engine {

REGISTER_COMPONENT(RectMask)

void RectMask::Reflect(TypeBuilder<RectMask>&) {}

}  // namespace engine
