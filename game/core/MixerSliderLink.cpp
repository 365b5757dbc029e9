#include "game/core/MixerSliderLink.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

using namespace engine;

REGISTER_COMPONENT(MixerSliderLink)
void MixerSliderLink::Reflect(TypeBuilder<MixerSliderLink>& t) {
    t.Field("mixer", &MixerSliderLink::mixer);
    t.Field("mixerParameter", &MixerSliderLink::mixerParameter);
    t.Field("maxAttenuation", &MixerSliderLink::maxAttenuation);
    t.Field("minAttenuation", &MixerSliderLink::minAttenuation);
    t.Private("m_Slider", &MixerSliderLink::m_Slider);
    t.Operation("SliderValueChange", &MixerSliderLink::SliderValueChange);
}

namespace {
// Below this the two ends are one value: the slider would divide by nothing.
constexpr float kMinSpan = 1e-4f;
}  // namespace

AudioMixer* MixerSliderLink::Mixer() const { return mixer ? mixer.get() : &AudioMixer::Main(); }

void MixerSliderLink::Awake() {
    m_Slider = GetComponent<Slider>();
    if (!m_Slider) {
        Log::Error("MixerSliderLink: no Slider on " + sceneObject().Path());
        return;
    }
    float dB = 0;
    if (!Mixer()->GetFloat(mixerParameter, dB)) {
        Log::Warning("MixerSliderLink: the mixer has no parameter '" + mixerParameter + "'");
        return;
    }
    float span = maxAttenuation - minAttenuation;
    float n = std::fabs(span) < kMinSpan ? 0.f : math::Clamp01((dB - minAttenuation) / span);
    Slider& s = *m_Slider;
    // Silently, and before listening: picking the value up must not write it back.
    s.SetValueWithoutNotify(s.minValue + (s.maxValue - s.minValue) * n);
    s.onValueChanged.Subscribe(this, &MixerSliderLink::SliderValueChange);
}

void MixerSliderLink::SliderValueChange(float value) {
    // The value in the slider's own range; a 0..1 slider passes it through unchanged.
    float n = math::Clamp01(value);
    if (Slider* s = m_Slider.get()) {
        float range = s->maxValue - s->minValue;
        n = std::fabs(range) < kMinSpan ? 0.f : math::Clamp01((value - s->minValue) / range);
    }
    Mixer()->SetFloat(mixerParameter, minAttenuation + (maxAttenuation - minAttenuation) * n);
}
