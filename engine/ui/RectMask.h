#pragma once
// RectMask: clips the UI below its object to its UIRect, for drawing and for pointer hits (a scroll area's
// viewport).
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {

class RectMask : public Component {
    REFLECT_TYPE(RectMask)
};

}  // namespace engine
