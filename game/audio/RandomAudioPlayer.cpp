/*
 * Turns a play request into a one-shot on the AudioSource found in Awake. Each request first
 * selects a clip list by surface, then checks the list or index and the source, varies the pitch
 * if asked, and plays. The override lookup is built once in Awake, so later edits to overrides
 * have no effect until Awake runs again.
 */
#include "game/audio/RandomAudioPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

using engine::AudioClip;

REGISTER_STRUCT(TileOverride)
REGISTER_COMPONENT(RandomAudioPlayer)

void TileOverride::Reflect(engine::TypeBuilder<TileOverride>& t) {
    t.Field("tile", &TileOverride::tile);
    t.Field("clips", &TileOverride::clips);
}

void RandomAudioPlayer::Reflect(engine::TypeBuilder<RandomAudioPlayer>& t) {
    t.Field("clips", &RandomAudioPlayer::clips);
    t.Field("overrides", &RandomAudioPlayer::overrides);
    t.Field("randomizePitch", &RandomAudioPlayer::randomizePitch);
    t.Field("pitchRange", &RandomAudioPlayer::pitchRange);
    t.Private("m_Source", &RandomAudioPlayer::m_Source);
    // The cast picks the overload without a surface, since the bare name would be ambiguous.
    t.Operation("PlayRandomSound", static_cast<void (RandomAudioPlayer::*)()>(&RandomAudioPlayer::PlayRandomSound));
    t.Operation("PlayIndexedSound",
                static_cast<void (RandomAudioPlayer::*)(int)>(&RandomAudioPlayer::PlayIndexedSound));
    t.Operation("Stop", &RandomAudioPlayer::Stop);
}

void RandomAudioPlayer::Awake() {
    m_Source = GetComponent<engine::AudioSource>();
    m_LookupOverride.clear();
    for (auto& o : overrides)
        if (!o.tile.empty()) m_LookupOverride[o.tile] = o.clips;  // a later entry for a tile wins
}

// An override whose clip list is empty is still returned, so that surface is silent instead of
// falling back to clips. The reference points into this component and must not be kept across a
// change to either list.
const std::vector<std::shared_ptr<AudioClip>>& RandomAudioPlayer::Select(std::string_view surface) const {
    if (!surface.empty())
        if (auto it = m_LookupOverride.find(std::string(surface)); it != m_LookupOverride.end()) return it->second;
    return clips;
}

bool RandomAudioPlayer::HasSource() {
    if (m_Source) return true;
    engine::Log::Error("RandomAudioPlayer on " + sceneObject().Path() + " has no AudioSource");
    return false;
}

void RandomAudioPlayer::VaryPitch() {
    // Sets the pitch outright instead of scaling the current one, so repeated plays do not drift.
    // A pitchRange of 0.2 gives 0.8 to 1.2.
    if (randomizePitch) m_Source->pitch = engine::Random::Range(1.f - pitchRange, 1.f + pitchRange);
}

void RandomAudioPlayer::PlayRandomSound() { PlayRandomSound({}); }

void RandomAudioPlayer::PlayRandomSound(std::string_view surface) {
    const auto& list = Select(surface);
    if (list.empty() || !HasSource()) return;
    const auto& clip = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    VaryPitch();
    m_Source->PlayOneShot(clip);
}

void RandomAudioPlayer::PlayIndexedSound(int index) { PlayIndexedSound(index, {}); }

void RandomAudioPlayer::PlayIndexedSound(int index, std::string_view surface) {
    const auto& list = Select(surface);
    // With an empty list every index fails here, so this logs an error where PlayRandomSound stays
    // quiet.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Log::Error("Index out of range");
        return;
    }
    if (!HasSource()) return;
    VaryPitch();
    m_Source->PlayOneShot(list[static_cast<size_t>(index)]);
}

void RandomAudioPlayer::Stop() {
    if (HasSource()) m_Source->Stop();
}
