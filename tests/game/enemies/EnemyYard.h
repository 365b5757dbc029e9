#pragma once
// EnemyYard: a flat floor (top at y 1, x -20..40) with the hero from its template and one enemy, for the
// flying, melee, turret and shield brute tests. The hero stands still unless a test moves it.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Body.h"
#include "game/player/PlayerHealth.h"
#include "support/EngineFixture.h"

namespace gctest {

class EnemyYard : public EngineFixture {
protected:
    static constexpr float kFloorY = 1;
    static constexpr float kHeroStandY = 1.91f;  // the hero's box is 1.8 high around its origin

    engine::SceneObject* hero = nullptr;
    Player::PlayerHealth* heroHealth = nullptr;

    /// Loads the yard with the hero at (heroX, heroY) and `objects` (YAML list entries indented by two).
    void Yard(float heroX, const std::string& objects, float heroY = kHeroStandY) {
        LoadSceneText(R"(
tiles:
  origin: [-20, 0]
  legend: {'#': {layer: Ground}}
  rows: |
    ############################################################
objects:
  - template: player/Hero
    name: Hero
    position: [)" + std::to_string(heroX) +
                      ", " + std::to_string(heroY) + R"(]
  - {template: enemies/HurtArea, name: Doom, position: [-15, 5], active: false, set: {EnemyAttack.AttackDamage: 1000}}
)" + objects);
        hero = Find("Hero");
        heroHealth = Get<Player::PlayerHealth>("Hero");
        ASSERT_TRUE(hero && heroHealth);
    }
    /// Puts the hero somewhere else at once, standing still.
    void MoveHero(float x, float y = kHeroStandY) {
        hero->transform.SetPosition(engine::Vec2{x, y});
        if (auto* body = hero->GetComponent<engine::Body>()) body->SetVelocity({0, 0});
    }
    /// Kills the hero as an enemy would: a hurt area of 1000 damage on it until it has vanished.
    void KillHero() {
        engine::SceneObject* doom = Find("Doom");
        doom->transform.SetPosition(hero->transform.position());
        doom->SetActive(true);
        Seconds(0.3f);
        ASSERT_FALSE(hero->activeSelf());
        doom->SetActive(false);
    }
    /// Brings the hero back as the game master does: full health, still, active.
    void RespawnHero(float x) {
        MoveHero(x);
        heroHealth->Heal(heroHealth->maxHealth);
        hero->SetActive(true);
    }
    int CountNamed(const std::string& name) {
        int n = 0;
        rt().ForEachObject([&](engine::SceneObject& o) { n += o.name == name && !o.IsDestroying(); });
        return n;
    }
};

}  // namespace gctest
