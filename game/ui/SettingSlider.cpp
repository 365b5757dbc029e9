/*
 * Ties a slider to a named number in the shared settings, in both directions. A drag goes through
 * OnSliderChanged into the setting and is committed; a settings change comes back through Refresh.
 * Two guards keep that from looping: the writing_ flag and the silent setter.
 */
#include "game/ui/SettingSlider.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(SettingSlider)
void SettingSlider::Reflect(engine::TypeBuilder<SettingSlider>& t) {
    t.Field("setting", &SettingSlider::setting);
    t.Private("m_Slider", &SettingSlider::m_Slider);
}

void SettingSlider::Awake() {
    m_Slider = sceneObject().GetComponent<engine::Slider>();
    if (!m_Slider) engine::Log::Warning(engine::Runtime::Describe(this) + ": no Slider beside it");
    if (!GameSettings::instance().FloatByName(setting))
        engine::Log::Warning(engine::Runtime::Describe(this) + ": no number setting '" + setting + "'");
    if (m_Slider) m_Slider->onValueChanged.Subscribe(this, &SettingSlider::OnSliderChanged);
}

void SettingSlider::OnEnable() {
    GameSettings::changed.Subscribe(this, &SettingSlider::Refresh);
    Refresh();
}

void SettingSlider::OnDisable() { GameSettings::changed.Unsubscribe(this, &SettingSlider::Refresh); }

void SettingSlider::Refresh() {
    // Set while OnSliderChanged commits: the slider already holds that value and needs no update.
    if (writing_) return;
    float* v = GameSettings::instance().FloatByName(setting);
    if (v && m_Slider) m_Slider->SetValueWithoutNotify(*v);
}

void SettingSlider::OnSliderChanged(float value) {
    float* v = GameSettings::instance().FloatByName(setting);
    // An unknown setting or an unchanged value ends here, without a commit.
    if (!v || *v == value) return;
    *v = value;
    writing_ = true;
    GameSettings::Commit();
    writing_ = false;
}
