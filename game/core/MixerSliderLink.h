#pragma once
// MixerSliderLink: lets the slider on its own object set an exposed mixer parameter in decibels, mapping
// the slider's range linearly from minAttenuation (slider at its minimum) to maxAttenuation (at its
// maximum). At wake the slider is set silently from the parameter's current value, so opening the panel
// never writes back to the mixer; only a change of the slider does.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class AudioMixer;
class Slider;
}  // namespace engine

class MixerSliderLink : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioMixer> mixer;  ///< the mixer to control; none means the game's one mixer
    std::string mixerParameter;                 ///< an exposed parameter ("MusicVolume")
    float maxAttenuation = 0;                   ///< decibels at the slider's maximum
    float minAttenuation = -80;                 ///< decibels at the slider's minimum

    /// The slider moved to `value` (in its own range): writes the parameter. Safe anywhere.
    void SliderValueChange(float value);

    void Awake() override;

private:
    engine::AudioMixer* Mixer() const;
    engine::Ref<engine::Slider> m_Slider;
    REFLECT_TYPE(MixerSliderLink)
};
