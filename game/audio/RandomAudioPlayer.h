#pragma once
// RandomAudioPlayer: the game's one sound-effect player. Plays a random clip of its list, or the clip at an
// index, as a one-shot on the audio source of its own object, so quick plays overlap. A surface (the name of
// a tile kind, such as "tiles/ground") may pick another list through `overrides`; every caller today passes
// none and gets `clips`.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// A per-surface clip list: the tile kind it answers to and its clips.
struct TileOverride {
    std::string tile;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    static void Reflect(engine::TypeBuilder<TileOverride>& t);
};

class RandomAudioPlayer : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    std::vector<TileOverride> overrides;
    bool randomizePitch = false;
    /// Half-width of the pitch variation: pitches fall in [1 - pitchRange, 1 + pitchRange].
    float pitchRange = 0.2f;

    /// Plays a uniformly random clip of the default list; nothing when it is empty.
    void PlayRandomSound();
    /// The same with the list of a surface (its override when there is one).
    void PlayRandomSound(std::string_view surface);
    /// Plays the clip at `index` of the default list; an index outside it logs "Index out of range".
    void PlayIndexedSound(int index);
    void PlayIndexedSound(int index, std::string_view surface);
    /// Stops the audio source.
    void Stop();

    void Awake() override;

private:
    const std::vector<std::shared_ptr<engine::AudioClip>>& Select(std::string_view surface) const;
    bool HasSource();
    void VaryPitch();

    engine::Ref<engine::AudioSource> m_Source;
    std::unordered_map<std::string, std::vector<std::shared_ptr<engine::AudioClip>>> m_LookupOverride;
    REFLECT_TYPE(RandomAudioPlayer)
};
