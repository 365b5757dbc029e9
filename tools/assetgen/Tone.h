#pragma once
// Tone: how one synth voice sounds apart from its pitch and envelope: wave shape, pitch slide and jumps,
// vibrato, mixed-in noise, a second detuned oscillator and simple filters. Shared by sound effects and
// music instruments.
#include <string>
#include <vector>

namespace assetgen {

class YamlReader;

enum class Wave { Square, Saw, Triangle, Sine, Noise };

struct Tone {
    Wave wave = Wave::Square;
    double duty = 0.5;      ///< square: part of the cycle spent high, 0.05..0.95
    double dutySlide = 0;   ///< change of duty per second
    double slide = 0;       ///< semitones per second (negative falls)
    double slideAccel = 0;  ///< semitones per second per second
    double jumpTime = 0;    ///< seconds after the start when the pitch jumps by `jumpSemitones` (0 = never)
    double jumpSemitones = 0;
    double vibratoDepth = 0;  ///< semitones
    double vibratoRate = 0;   ///< cycles per second
    double vibratoDelay = 0;  ///< seconds before vibrato begins
    double noise = 0;         ///< 0..1 white noise mixed into the wave
    double detune = 0;        ///< cents; a second oscillator this far above the first (0 = none)
    double lowpass = 0;       ///< Hz; 0 = off
    double highpass = 0;      ///< Hz; 0 = off
    double volume = 1;        ///< gain of this voice in its mix

    /// Keys that `Read` understands, for callers that accept them beside their own.
    static std::vector<std::string> Keys();
    /// Fills the fields that `reader` gives; the rest keep their defaults.
    static Tone Read(const YamlReader& reader);
};

}  // namespace assetgen
