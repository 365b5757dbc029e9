#pragma once
// What a headless run did that has no picture or device: sounds played, haptics fired, scenes loaded.
// Each Runtime keeps one (Runtime::recorder()). Kept only while `recording` is on (tests turn it on
// through the fixture): a long play would otherwise grow these lists for ever. --log mirrors the sounds
// and haptics as info lines either way.
#include <string>
#include <vector>

namespace engine {

struct PlayedSound {
    int frame;
    std::string clip;
    float volume;
    float pitch;
    std::string group;   ///< mixer group, "" for none
    std::string source;  ///< path of the object that played it
};

struct Recorder {
    bool recording = false;
    std::vector<PlayedSound> sounds;
    std::vector<std::string> haptics;       ///< "light", "medium", "heavy"
    std::vector<std::string> scenesLoaded;  ///< scene names in load order
    void Clear() {
        sounds.clear();
        haptics.clear();
        scenesLoaded.clear();
    }
};

}  // namespace engine
