#pragma once
// TimelineSystem: advances every enabled timeline player once per frame after Update, by scaled frame time,
// before the AnimationSystem (lower Order) so the states its cues play are posed the same frame.
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class TimelinePlayer;

class TimelineSystem : public System {
public:
    void AfterUpdate() override;
    int Order() const override { return -10; }

    void Add(TimelinePlayer* p);
    void Remove(TimelinePlayer* p);
    void Advance(float dt);

private:
    void Compact();
    std::vector<TimelinePlayer*> players_;
    int walking_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
