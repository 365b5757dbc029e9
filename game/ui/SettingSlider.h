#pragma once
// SettingSlider: the slider on its own object shows and sets one number of GameSettings, named as in the
// settings file ("musicVolume", "touchSize"). The slider's own range is the setting's range. Moving it
// commits the settings (they apply and are saved); a change made elsewhere (another screen's slider)
// moves it silently.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Slider;
}

class SettingSlider : public engine::Behaviour {
public:
    std::string setting;  ///< a number setting's name

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSliderChanged(float value);
    void Refresh();
    engine::Ref<engine::Slider> m_Slider;
    bool writing_ = false;
    REFLECT_TYPE(SettingSlider)
};
