/*
 * Registers a behaviour with no reflected fields and no callbacks.
 */
#include "game/effects/Reset.h"

REGISTER_COMPONENT(Reset)
void Reset::Reflect(engine::TypeBuilder<Reset>&) {}
