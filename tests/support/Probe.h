/*
 * Declares behaviours that tests attach to objects to watch the engine from inside. Probe
 * instances share one log, so the order of calls between objects shows in it, while FieldProbe
 * only holds values for a test to inspect after loading. Window and Flavor supply its nested
 * struct and its enum.
 */
#pragma once
// Test behaviours: Probe records every callback it receives; FieldProbe has a field of every kind the data
// layer reads.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/EventList.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

namespace gctest {

/// Every Probe appends "label:Callback" here.
std::vector<std::string>& ProbeLog();

class Probe : public engine::Behaviour {
public:
    std::string label = "probe";
    int pings = 0;
    /// Test hooks run inside the named callback.
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onFixedUpdate, onEnable, onDisable;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Ping() {
        ++pings;
        ProbeLog().push_back(label + ":Ping");
    }
    // Leaves no line in the log, unlike Ping, so only the count shows that it ran.
    void Add(int n) { pings += n; }

    REFLECT_TYPE(Probe)
};

enum class Flavor { Sweet, Sour, Bitter };

struct Window {
    float cooldown = 0;
    // Differs from zero, so a value left out of the data can be told from one set to 0.
    float duration = 1;
    REFLECT_TYPE(Window)
};

class FieldProbe : public engine::Behaviour {
public:
    float speed = 1;
    int count = 0;
    bool flag = false;
    std::string text;
    engine::Vec2 v2;
    engine::Vec3 v3;
    engine::Color tint;
    Flavor flavor = Flavor::Sweet;
    std::vector<float> numbers;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> probe;
    std::vector<engine::Ref<engine::SceneObject>> targets;
    engine::EventList onHit;
    Window window;
    std::shared_ptr<engine::Template> effect;

private:
    int _secret = 7;
    REFLECT_TYPE(FieldProbe)
};

}  // namespace gctest

// Names are matched to enumerators by position, so a new Flavor needs its name at the same place
// here.
REFLECT_ENUM(gctest::Flavor, "Sweet", "Sour", "Bitter")
