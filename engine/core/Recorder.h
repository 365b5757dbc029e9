#pragma once
// What a headless run did that has no picture or device: sounds played, haptics fired, scenes loaded.
// Tests read it through the fixture; --log mirrors the sounds and haptics as info lines.
#include <string>
#include <vector>

namespace engine {

struct PlayedSound {
    int frame;
    std::string clip;
    float volume;
    float pitch;
    std::string group;  ///< mixer group, "" for none
    std::string source; ///< path of the object that played it
};

struct Recorder {
    static inline std::vector<PlayedSound> sounds;
    static inline std::vector<std::string> haptics;       ///< "light", "medium", "heavy"
    static inline std::vector<std::string> scenesLoaded;  ///< scene names in load order
    static void Clear() { sounds.clear(); haptics.clear(); scenesLoaded.clear(); }
};

}  // namespace engine
