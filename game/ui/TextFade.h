#pragma once
// Fading a UI text in, for the title and end screens' control hints.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

/// Waits `waitTime` seconds of game time, makes `text` transparent white, then raises its alpha with scaled
/// frame time to 1 over `fadeTime` seconds. Start it on the behaviour that owns the sequence; a text that
/// is gone is skipped.
engine::Routine FadeInText(engine::Ref<engine::Text> text, float waitTime, float fadeTime);
