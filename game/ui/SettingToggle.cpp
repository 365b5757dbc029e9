/*
 * Flips a named flag in the shared settings and shows its state as text. Toggle does not touch the
 * label itself: the label follows the settings' changed event through Refresh, so it also follows
 * changes made elsewhere.
 */
#include "game/ui/SettingToggle.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(SettingToggle)
void SettingToggle::Reflect(engine::TypeBuilder<SettingToggle>& t) {
    t.Field("setting", &SettingToggle::setting);
    t.Field("caption", &SettingToggle::caption);
    t.Field("label", &SettingToggle::label);
    t.Operation("Toggle", &SettingToggle::Toggle);
}

void SettingToggle::Awake() {
    if (!GameSettings::instance().FlagByName(setting))
        engine::Log::Warning(engine::Runtime::Describe(this) + ": no on/off setting '" + setting + "'");
}

void SettingToggle::OnEnable() {
    GameSettings::changed.Subscribe(this, &SettingToggle::Refresh);
    Refresh();
}

void SettingToggle::OnDisable() { GameSettings::changed.Unsubscribe(this, &SettingToggle::Refresh); }

void SettingToggle::Toggle() {
    bool* v = GameSettings::instance().FlagByName(setting);
    if (!v) return;
    *v = !*v;
    GameSettings::Commit();
}

void SettingToggle::Refresh() {
    bool* v = GameSettings::instance().FlagByName(setting);
    // An unknown setting reads as OFF. With the caption "Fullscreen" and the flag set, the label
    // says "Fullscreen  ON".
    if (engine::Text* t = label.get()) t->text = caption + (v && *v ? "  ON" : "  OFF");
}
