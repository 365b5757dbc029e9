/*
 * Turns engine callbacks into lines of text on one process-wide list, then runs the test's hook
 * where the callback has one, so the order of calls across several objects can be compared as
 * strings. The Reflect functions tie the field names used in data to the members of the behaviours
 * and of Window. Nothing here empties the list, so a test that compares all of it must clear it
 * first.
 */
#include "support/Probe.h"

namespace gctest {

std::vector<std::string>& ProbeLog() {
    // Built on first use, so it is ready whichever static initialiser or test asks first.
    static std::vector<std::string> log;
    return log;
}

void Probe::Awake() {
    // Logged before the hook runs, so whatever the hook causes comes later: an onAwake that calls
    // Ping leaves "probe:Awake", then "probe:Ping".
    ProbeLog().push_back(label + ":Awake");
    if (onAwake) onAwake(*this);
}
void Probe::OnEnable() {
    ProbeLog().push_back(label + ":OnEnable");
    if (onEnable) onEnable(*this);
}
void Probe::Start() {
    ProbeLog().push_back(label + ":Start");
    if (onStart) onStart(*this);
}
void Probe::Update() {
    ProbeLog().push_back(label + ":Update");
    if (onUpdate) onUpdate(*this);
}
void Probe::FixedUpdate() {
    ProbeLog().push_back(label + ":FixedUpdate");
    if (onFixedUpdate) onFixedUpdate(*this);
}
void Probe::LateUpdate() { ProbeLog().push_back(label + ":LateUpdate"); }
void Probe::OnDisable() {
    ProbeLog().push_back(label + ":OnDisable");
    if (onDisable) onDisable(*this);
}
void Probe::OnDestroy() { ProbeLog().push_back(label + ":OnDestroy"); }

REGISTER_COMPONENT(Probe)
void Probe::Reflect(engine::TypeBuilder<Probe>& t) {
    t.Field("label", &Probe::label);
    t.Private("pings", &Probe::pings);
    t.Operation("Ping", &Probe::Ping);
    t.Operation("Add", &Probe::Add);
}

REGISTER_STRUCT(Window)
void Window::Reflect(engine::TypeBuilder<Window>& t) {
    t.Field("cooldown", &Window::cooldown);
    t.Field("duration", &Window::duration);
}

REGISTER_COMPONENT(FieldProbe)
void FieldProbe::Reflect(engine::TypeBuilder<FieldProbe>& t) {
    t.Field("speed", &FieldProbe::speed);
    t.Field("count", &FieldProbe::count);
    t.Field("flag", &FieldProbe::flag);
    t.Field("text", &FieldProbe::text);
    t.Field("v2", &FieldProbe::v2);
    t.Field("v3", &FieldProbe::v3);
    t.Field("tint", &FieldProbe::tint);
    t.Field("flavor", &FieldProbe::flavor);
    t.Field("numbers", &FieldProbe::numbers);
    t.Field("target", &FieldProbe::target);
    t.Field("probe", &FieldProbe::probe);
    t.Field("targets", &FieldProbe::targets);
    t.Field("onHit", &FieldProbe::onHit);
    t.Field("window", &FieldProbe::window);
    t.Field("effect", &FieldProbe::effect);
    t.Private("_secret", &FieldProbe::_secret);
}

}  // namespace gctest
