#pragma once
// HeroFixture: the hero on a small test ground, driven through the input system as a player would drive it.
//
//   y
//   6 |                                                       ||
//   3 |  ####ceiling##      ====platform====                   ||
//   0 |#################################################################  (floor: x -20..40)
//      -16         -12     -8            -4      0 hero        8 wall 9
//
// Floor top at y 0; the floor ends at x -20 (walking off it is the ledge, the drop below is unbounded).
// The one-way platform's top is at y 3 and its object's origin half a unit below. The ceiling's underside
// is at y 3. The hero's box is 0.8 x 1.8 with the origin at its centre, standing at y = kStandY.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Body.h"
#include "game/audio/RandomAudioPlayer.h"
#include "game/combat/PlayerAttack.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealth.h"
#include "support/EngineFixture.h"

namespace herotest {

inline constexpr float kStandY = 0.91f;
inline constexpr float kWallFaceX = 8;
inline constexpr float kLedgeX = -20;

/// The fourteen blade fields, and the object each points at under Hero/Blade (field name minus "Blade").
inline const std::vector<std::string>& BladeFields() {
    static const std::vector<std::string> fields{
        "ComboSingleBlade_Zero",   "ComboSingleBlade_One",  "ComboDoubleBlade_Zero", "ComboDoubleBlade_One",
        "ComboTripleBlade_Zero",   "ComboTripleBlade_One",  "RunBlade_Zero",         "RunBlade_One",
        "SpinBlade_Zero",          "SpinBlade_One",         "AirChargedBlade_Zero",  "AirChargedBlade_One",
        "GroundChargedBlade_Zero", "GroundChargedBlade_One"};
    return fields;
}
inline std::string BladeObject(const std::string& field) {
    std::string name = field;
    name.erase(name.find("Blade"), 5);
    return name;
}

class HeroFixture : public gctest::EngineFixture {
protected:
    /// Loads the test ground with the hero and `extraObjects` (YAML list entries, indented by two spaces),
    /// then lets the hero settle on the floor.
    void LoadHero(const std::string& extraObjects = "", engine::Vec2 at = {0, kStandY}, int settleFrames = 3) {
        std::string yaml = R"(
scene: HeroGround
objects:
  - name: Floor
    position: [10, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [60, 1]}}]
  - name: Wall
    position: [8.5, 3]
    layer: Wall
    components: [{BoxCollider: {size: [1, 6]}}]
  - name: Platform
    position: [-6, 2.5]
    layer: Platform
    components: [{BoxCollider: {size: [4, 1], oneWay: true}}]
  - name: Ceiling
    position: [-14, 3.5]
    layer: Ground
    components: [{BoxCollider: {size: [4, 1]}}]
  - name: Hero
    tag: Player
    layer: Player
    position: [)" + std::to_string(at.x) +
                           ", " + std::to_string(at.y) + R"(]
    components:
      - Body: {bodyType: Dynamic, mass: 1, gravityScale: 0, freezeRotation: true}
      - BoxCollider: {size: [0.8, 1.8], friction: 0}
      - PlayerInput: {}
      - PlayerController:
          Blade: {ref: Hero/Blade}
          jumpingAudioPlayer: {ref: Hero/JumpAudio}
          attackAudioPlayer: {ref: Hero/AttackAudio})";
        for (auto& f : BladeFields()) yaml += "\n          " + f + ": {ref: Hero/Blade/" + BladeObject(f) + "}";
        yaml += R"(
      - PlayerHealth: {hurtAudioPlayer: {ref: Hero/HurtAudio}}
    children:
      - {name: JumpAudio, components: [{AudioSource: {playOnAwake: false}}, {RandomAudioPlayer: {}}]}
      - {name: AttackAudio, components: [{AudioSource: {playOnAwake: false}}, {RandomAudioPlayer: {}}]}
      - {name: HurtAudio, components: [{AudioSource: {playOnAwake: false}}, {RandomAudioPlayer: {}}]}
      - name: Blade
        children:)";
        for (auto& f : BladeFields()) {
            int bit = f.ends_with("_One") ? 1 : 0;
            yaml += "\n          - name: " + BladeObject(f) + "\n            active: false" +
                    "\n            components: [{PlayerAttack: {AttackCategory: " + std::to_string(bit) + "}}]" +
                    "\n            children: [{name: Hitbox, layer: IsTrigger, components: [{BoxCollider: "
                    "{isTrigger: true, size: [1.6, 1.4], offset: [0.9, 0]}}]}]";
        }
        yaml += "\n" + extraObjects + "\n";
        LoadSceneText(yaml);
        hero = Find("Hero");
        ASSERT_NE(hero, nullptr);
        pc = hero->GetComponent<Player::PlayerController>();
        health = hero->GetComponent<Player::PlayerHealth>();
        body = hero->GetComponent<engine::Body>();
        ASSERT_TRUE(pc && health && body);
        // In-memory clips, so the recorder can tell which sound played.
        SetClips("Hero/JumpAudio", {"jump"});
        SetClips("Hero/AttackAudio", {"slash0", "slash1", "slash2", "slash3"});
        SetClips("Hero/HurtAudio", {"hurt"});
        Frames(settleFrames);
        rt().recorder().sounds.clear();
    }

    void SetClips(std::string_view path, const std::vector<std::string>& names) {
        auto* player = Get<RandomAudioPlayer>(path);
        ASSERT_NE(player, nullptr);
        player->clips.clear();
        for (auto& n : names)
            player->clips.push_back(engine::AudioClip::FromSamples(n, std::vector<int16_t>(64, 0), 1, 22050));
    }

    // ---- input, through the same path as a keyboard or touch ----
    engine::InputSystem& input() { return *engine::GetSystem<engine::InputSystem>(); }
    void Press(std::string_view action) { input().InjectAction(action, 1.f); }
    void Release(std::string_view action) { input().InjectAction(action, 0.f); }
    void Move(engine::Vec2 v) { input().InjectAction("Move", v); }
    /// Presses and releases at once (both between two physics steps).
    void Tap(std::string_view action) {
        Press(action);
        Release(action);
    }

    // ---- what the tests look at ----
    float X() const { return hero->transform.position().x; }
    float Y() const { return hero->transform.position().y; }
    engine::Vec2 V() const { return body->velocity(); }
    /// Names of the clips played since the hero settled.
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (auto& s : sounds()) out.push_back(s.clip);
        return out;
    }
    /// Names of the blade objects that are switched on.
    std::vector<std::string> ActiveBlades() const {
        std::vector<std::string> out;
        for (auto& child : Find("Hero/Blade")->children())
            if (child->activeSelf()) out.push_back(child->name);
        return out;
    }
    /// Holds jump from the ground and returns the rise of the peak above the start and the frames to it.
    std::pair<float, int> HeldJump() {
        float start = Y(), peak = Y();
        int peakFrame = 0;
        Press("Jump");
        for (int f = 1; f <= 90; ++f) {
            Frames(1);
            if (Y() > peak + 1e-5f) peak = Y(), peakFrame = f;
        }
        Release("Jump");
        return {peak - start, peakFrame};
    }
    /// Runs frames until the hero has a ground contact and is not jumping (at most `limit` frames).
    bool FramesUntilGrounded(int limit = 240) {
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            if (pc->IsGrounded()) return true;
        }
        return false;
    }

    engine::SceneObject* hero = nullptr;
    Player::PlayerController* pc = nullptr;
    Player::PlayerHealth* health = nullptr;
    engine::Body* body = nullptr;
};

}  // namespace herotest
