#pragma once
// SettingToggle: a button that switches one on/off setting of GameSettings ("fullscreen", "screenShake",
// "screenFlash") and says its state on `label` ("ON" or "OFF" after `caption`). Its click calls Toggle.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Text;
}

class SettingToggle : public engine::Behaviour {
public:
    std::string setting;  ///< an on/off setting's name
    std::string caption;  ///< what the label says before the state ("Fullscreen")
    engine::Ref<engine::Text> label;

    /// Flips the setting and commits it.
    void Toggle();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    REFLECT_TYPE(SettingToggle)
};
