#include "game/ui/TextFade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

using namespace engine;

Routine FadeInText(Ref<Text> text, float waitTime, float fadeTime) {
    co_await WaitForSeconds(waitTime);
    if (!text) co_return;
    text->color = Color{1, 1, 1, 0};
    float counter = 0;
    while (counter < fadeTime) {
        counter += Time::deltaTime();
        if (!text) co_return;
        // The last frame overshoots the fade time; the alpha stops at opaque.
        text->color.a = std::min(1.f, counter / fadeTime);
        co_await NextFrame();
    }
    if (text) text->color.a = 1;
}
