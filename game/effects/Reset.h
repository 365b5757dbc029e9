#pragma once
// An empty behaviour that scenes may carry as a marker; it does nothing.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

class Reset : public engine::Behaviour {
    REFLECT_TYPE(Reset)
};
