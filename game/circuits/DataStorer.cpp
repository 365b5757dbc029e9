/*
 * Holds what the nodes of a logic tree share: showing a bit through named animation states and
 * sounds, waiting for a fill to play out, and loading the references that join nodes. Blinking and
 * filling both need storedData, so an evaluation has to come first. The loader's part keeps the
 * references free of loops, because walks over the tree recurse from node to child.
 */
#include "game/circuits/DataStorer.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/audio/RandomAudioPlayer.h"

using namespace engine;

REGISTER_COMPONENT(DataStorer)
void DataStorer::Reflect(TypeBuilder<DataStorer>& t) {
    t.Field("storedData", &DataStorer::storedData);
    t.Field("animator", &DataStorer::animator);
    t.Field("audioPlayer", &DataStorer::audioPlayer);
    t.Field("isLocked", &DataStorer::isLocked);
    t.Operation("EmptyBlink", &DataStorer::EmptyBlink);
    t.Operation("BlinkRight", &DataStorer::BlinkRight);
    t.Operation("BlinkWrong", &DataStorer::BlinkWrong);
}

// Replaces whatever was loaded into the animator field.
void DataStorer::Awake() { animator = GetComponentInChildren<AnimationController>(); }

bool DataStorer::AnimationFinished() const {
    AnimationController* a = animator.get();
    if (!a || !a->isActiveAndEnabled() || !a->graph) return true;
    return a->GetCurrentStateInfo(0).normalizedTime >= 1.f;
}

void DataStorer::PlayState(std::string_view state) {
    if (AnimationController* a = animator.get()) a->Play(state, -1, 0.f);
}

void DataStorer::PlaySound(int index) {
    if (RandomAudioPlayer* p = audioPlayer.get()) p->PlayIndexedSound(index);
}

void DataStorer::EmptyBlink() {
    PlayState("Empty_Blink");
    PlaySound(kEmptySound);
}

void DataStorer::Blink(bool right) {
    // Tests whether a bit is present, not its value: a stored Zero passes and is told apart below.
    if (!storedData) {
        Log::Error(right ? "no storedData before blink right" : "no storedData before blink wrong");
        return;
    }
    if (right) PlayState(*storedData ? "One_Right" : "Zero_Right");
    else PlayState(*storedData ? "One_Wrong" : "Zero_Wrong");
    PlaySound(right ? kRightSound : kWrongSound);
}

void DataStorer::BlinkRight() { Blink(true); }
void DataStorer::BlinkWrong() { Blink(false); }

Routine DataStorer::FillOwnState() {
    // The node may be destroyed while the routine is suspended, so this reference is checked after
    // the wait and inside the predicate before members are used.
    Ref<DataStorer> self(this);
    if (!storedData) co_return;  // only after a successful evaluation; nothing to show otherwise
    PlayState(*storedData ? "Empty_One" : "Empty_Zero");
    // Without this pause the first poll could still see the previous state, already at 1, and end
    // the wait at once.
    co_await WaitForSeconds(kFillSettle);
    if (!self) co_return;
    // Counted from after the settling pause: a fill begun at 10.0 is polled from about 10.1 and
    // given up at about 13.1.
    const float deadline = Time::time() + kMaxAnimationWait;
    // The predicate is built outside the co_await: g++ 12 destroys a temporary with a destructor in a
    // co_await expression twice, which would release the captured reference twice.
    std::function<bool()> finished = [self, deadline] {
        return !self || self->AnimationFinished() || Time::time() >= deadline;
    };
    co_await WaitUntil(std::move(finished));
    if (self && !self->AnimationFinished())
        Log::Warning(sceneObject().Path() + ": fill animation did not finish within " +
                     std::to_string(static_cast<int>(kMaxAnimationWait)) + " s; going on");
}

// ---------------------------------------------------------------- child references

namespace {
/// True when a walk down from `node` meets the gate whose child field is `slot`.
bool Reaches(const DataStorer* node, const void* slot, std::vector<const DataStorer*>& seen) {
    if (!node) return false;
    // Stops the recursion on a loop. It also loses nothing when two gates share a child, since a
    // node seen before has been searched already or is being searched.
    for (const DataStorer* s : seen)
        if (s == node) return false;  // an older loop the loader already refused
    seen.push_back(node);
    if (node->HoldsChildSlot(slot)) return true;
    return Reaches(node->Child(0), slot, seen) || Reaches(node->Child(1), slot, seen);
}
}  // namespace

void engine::Codec<engine::Ref<DataStorer>>::Read(const YAML::Node& n, engine::Ref<DataStorer>& v, LoadContext& c) {
    c.CancelRefsIn(&v, &v + 1);
    v = nullptr;
    Ref<DataStorer>* slot = &v;
    // The check returns the reason for a refusal, or an empty string to accept. If one gate
    // already has a second as its child, pointing the second back at the first is refused: the
    // walk from the first reaches the second, which holds this very slot. The slot was emptied
    // above, so a refused reference stays null.
    detail::ReadRef(n, c, slot, [slot](SceneObject* target) -> std::string {
        DataStorer* node = target->GetComponent<DataStorer>();
        if (!node) return "has no logic node (DataStorer)";
        std::vector<const DataStorer*> seen;
        if (Reaches(node, slot, seen)) return "makes a loop: the gate would be its own descendant";
        *slot = node;
        return "";
    });
}

void engine::Codec<engine::Ref<DataStorer>>::Write(JsonWriter& w, const engine::Ref<DataStorer>& v) {
    if (!v) w.Null();
    else w.String(detail::PathOf(detail::OwnerOf(v.get())));
}
