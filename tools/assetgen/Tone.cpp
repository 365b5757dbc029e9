/*
 * Turns a YAML mapping into a range-checked voice description, with a fallback for each absent
 * key.
 */
#include "Tone.h"

#include "YamlReader.h"

namespace assetgen {

// Must list the same top-level names that Read looks up; the keys inside jump and vibrato are
// checked by Child instead.
std::vector<std::string> Tone::Keys() {
    return {"wave",    "duty",  "dutySlide", "slide",   "slideAccel", "jump",
            "vibrato", "noise", "detune",    "lowpass", "highpass",   "volume"};
}

Tone Tone::Read(const YamlReader& r) {
    Tone t;
    // Choice returns an index that is cast straight to Wave, so this list must keep the enum's
    // order: "triangle" is 2, as is Wave::Triangle.
    t.wave = Wave(r.Choice("wave", {"square", "saw", "triangle", "sine", "noise"}, 0));
    t.duty = r.Number("duty", 0.5, 0.05, 0.95);
    t.dutySlide = r.Number("dutySlide", 0, -10, 10);
    t.slide = r.Number("slide", 0, -2000, 2000);
    t.slideAccel = r.Number("slideAccel", 0, -20000, 20000);
    const YamlReader jump = r.Child("jump", {"time", "semitones"});
    t.jumpTime = jump.Number("time", 0, 0, 60);
    t.jumpSemitones = jump.Number("semitones", 0, -48, 48);
    const YamlReader vibrato = r.Child("vibrato", {"depth", "rate", "delay"});
    t.vibratoDepth = vibrato.Number("depth", 0, 0, 12);
    // A vibrato given only a depth runs at this rate of 6.
    t.vibratoRate = vibrato.Number("rate", 6, 0, 100);
    t.vibratoDelay = vibrato.Number("delay", 0, 0, 60);
    t.noise = r.Number("noise", 0, 0, 1);
    t.detune = r.Number("detune", 0, -100, 100);
    t.lowpass = r.Number("lowpass", 0, 0, 20000);
    t.highpass = r.Number("highpass", 0, 0, 20000);
    t.volume = r.Number("volume", 1, 0, 4);
    return t;
}

}  // namespace assetgen
