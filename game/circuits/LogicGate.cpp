/*
 * Evaluates, locks, fills and blinks a tree of nodes by recursion: each operation handles this
 * gate and passes the call on to its children, down to the leaves. A result exists only if the
 * whole subtree has its bits; one gap makes every gate above it fail as well. The fill runs as a
 * routine that waits for both subtrees before this gate's own fill, with a looping sound that ends
 * on completion or on disabling.
 */
#include "game/circuits/LogicGate.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/audio/RandomAudioPlayer.h"

using namespace engine;

REGISTER_COMPONENT(LogicGate)
void LogicGate::Reflect(TypeBuilder<LogicGate>& t) {
    t.Base<DataStorer>();
    t.Field("LChild", &LogicGate::LChild);
    t.Field("RChild", &LogicGate::RChild);
    t.Field("type", &LogicGate::type);
    t.Private("_loopSource", &LogicGate::_loopSource);
}

bool LogicGate::Apply(OperationType type, bool left, bool right) {
    switch (type) {
        case OperationType::NOT: return !left;
        case OperationType::AND: return left && right;
        case OperationType::OR: return left || right;
        case OperationType::XOR: return left != right;
    }
    return false;
}

std::optional<bool> LogicGate::GetResult() {
    // Both subtrees are evaluated, left first, so every empty input on the way blinks in one go.
    DataStorer* left = LChild.get();
    DataStorer* right = RChild.get();
    const std::optional<bool> l = left ? left->GetResult() : std::nullopt;
    const std::optional<bool> r = right ? right->GetResult() : std::nullopt;
    bool failed = false;
    if (!left) {
        Log::Error(sceneObject().Path() + ": a logic gate needs its LChild");
        failed = true;
    } else if (!l) {
        // A child gate that failed returns no bit either, so it blinks here along with the empty
        // input below it.
        left->EmptyBlink();
        failed = true;
    }
    if (type != OperationType::NOT) {
        if (!right) {
            Log::Error(sceneObject().Path() + ": this logic gate needs its RChild");
            failed = true;
        } else if (!r) {
            right->EmptyBlink();
            failed = true;
        }
    } else if (right) {
        Log::Error("Only LChild can have value when operator is NOT!!!!");
        failed = true;
    }
    if (failed) {
        PlaySound(kEmptySound);
        return std::nullopt;
    }
    // The left bit is certain to exist here. Only NOT can arrive without a right one, and it
    // ignores the false put in its place. A failed evaluation returns earlier and leaves the
    // previously stored bit alone.
    storedData = Apply(type, *l, r.value_or(false));
    return storedData;
}

void LogicGate::ChildLockSet(bool value) {
    // The lock has to reach the input blocks, since they are what refuses blade hits.
    isLocked = value;
    if (DataStorer* l = LChild.get()) l->ChildLockSet(value);
    if (DataStorer* r = RChild.get()) r->ChildLockSet(value);
}

Routine LogicGate::PlayFillAnimation() {
    Ref<LogicGate> self(this);
    if (RandomAudioPlayer* player = audioPlayer.get()) {
        AudioSource* source = player->GetComponent<AudioSource>();
        if (source && player->clips.size() > static_cast<size_t>(kFillSound)) {
            source->loop = true;
            source->clip = player->clips[kFillSound];
            source->Play();
            // Remembered only once the loop has started, so StopLoop touches nothing this gate did
            // not start.
            _loopSource = source;
        }
    }
    // The two subtrees fill side by side, each as its own routine on this gate.
    RoutineId left, right;
    if (DataStorer* l = LChild.get()) left = StartRoutine(l->PlayFillAnimation());
    if (DataStorer* r = RChild.get()) right = StartRoutine(r->PlayFillAnimation());
    co_await WaitForRoutine(left);
    co_await WaitForRoutine(right);
    // The gate may be destroyed while its subtrees fill, so the reference is tested after each
    // wait before any member is used.
    if (!self) co_return;
    co_await FillOwnState();
    if (self) StopLoop();
}

void LogicGate::StopLoop() {
    if (AudioSource* source = _loopSource.get()) {
        source->loop = false;
        source->Stop();
    }
    // Clearing the reference makes a second call harmless, for example when the gate is disabled
    // after its fill has ended.
    _loopSource = nullptr;
}

// A fill cut short (the gate switched off) must not leave its loop sounding.
void LogicGate::OnDisable() { StopLoop(); }

void LogicGate::BlinkRight() {
    DataStorer::BlinkRight();
    if (DataStorer* l = LChild.get()) l->BlinkRight();
    if (DataStorer* r = RChild.get()) r->BlinkRight();
}

void LogicGate::BlinkWrong() {
    DataStorer::BlinkWrong();
    if (DataStorer* l = LChild.get()) l->BlinkWrong();
    if (DataStorer* r = RChild.get()) r->BlinkWrong();
}
