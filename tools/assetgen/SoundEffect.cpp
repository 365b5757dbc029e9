#include "SoundEffect.h"

#include "Oscillator.h"
#include "Pitch.h"
#include "SourceError.h"
#include "YamlReader.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double kMaxSeconds = 10.0;

std::vector<std::string> With(std::vector<std::string> keys, std::initializer_list<const char*> more) {
    for (const char* k : more) keys.emplace_back(k);
    return keys;
}

// A pitch is a frequency in Hz or a note name like "c5".
double ReadPitch(const YamlReader& r) {
    const YAML::Node node = r.node()["pitch"];
    if (!node) return 440;
    if (node.IsScalar()) {
        if (const auto midi = Pitch::Parse(node.as<std::string>())) return Pitch::Frequency(*midi);
    }
    return r.Number("pitch", 440, 20, 20000);
}

SoundLayer ReadLayer(const YamlReader& r) {
    SoundLayer layer;
    layer.tone = Tone::Read(r);
    layer.pitch = ReadPitch(r);
    const YamlReader env = r.Child("envelope", {"attack", "sustain", "decay", "punch"});
    layer.attack = env.Number("attack", 0.005, 0, kMaxSeconds);
    layer.sustain = env.Number("sustain", 0.1, 0, kMaxSeconds);
    layer.decay = env.Number("decay", 0.1, 0, kMaxSeconds);
    layer.punch = env.Number("punch", 0, 0, 1);
    layer.delay = r.Number("delay", 0, 0, kMaxSeconds);
    if (layer.attack + layer.sustain + layer.decay <= 0) r.Fail("the envelope lasts no time");
    return layer;
}

double Envelope(const SoundLayer& l, double t) {
    if (t < 0) return 0;
    if (t < l.attack) return t / l.attack;
    t -= l.attack;
    if (t < l.sustain) return 1.0 + l.punch * (1.0 - t / l.sustain);
    t -= l.sustain;
    if (t < l.decay) {
        const double left = 1.0 - t / l.decay;
        return left * left;
    }
    return 0;
}

}  // namespace

SoundEffect SoundEffect::Parse(const std::string& file, const std::string& text) {
    const YAML::Node root = YamlReader::Parse(file, text);
    SoundEffect sound;
    if (root.IsMap() && root["layers"]) {
        const YamlReader top(file, root, {"volume", "seed", "layers"});
        sound.volume = top.Number("volume", 0.7, 0, 1);
        sound.seed = uint64_t(top.Integer("seed", 1, 0, 1 << 30));
        const YAML::Node layers = root["layers"];
        if (!layers.IsSequence() || layers.size() == 0) top.Fail(layers, "'layers' must be a list of layers");
        for (const auto& node : layers)
            sound.layers.push_back(ReadLayer(YamlReader(file, node, With(Tone::Keys(), {"pitch", "envelope", "delay"}))));
    } else {
        const YamlReader top(file, root, With(Tone::Keys(), {"pitch", "envelope", "delay", "seed"}));
        if (!root.IsMap()) top.Fail("a sound is a mapping of synth settings");
        sound.seed = uint64_t(top.Integer("seed", 1, 0, 1 << 30));
        SoundLayer layer = ReadLayer(top);
        // With one layer, volume is the finished sound's peak rather than a mix gain.
        sound.volume = top.Number("volume", 0.7, 0, 1);
        layer.tone.volume = 1;
        sound.layers.push_back(layer);
    }
    if (sound.Duration() > kMaxSeconds)
        throw SourceError(file, 0, "the sound lasts longer than " + std::to_string(int(kMaxSeconds)) + " seconds");
    return sound;
}

double SoundEffect::Duration() const {
    double end = 0;
    for (const auto& l : layers) end = std::max(end, l.delay + l.attack + l.sustain + l.decay);
    return end;
}

std::vector<float> SoundEffect::Render(int sampleRate) const {
    const size_t frames = size_t(std::ceil(Duration() * sampleRate));
    std::vector<double> mix(frames, 0.0);
    for (size_t li = 0; li < layers.size(); ++li) {
        const SoundLayer& l = layers[li];
        const size_t start = size_t(std::lround(l.delay * sampleRate));
        if (start >= frames) continue;
        const size_t length = frames - start;
        const std::vector<float> raw = Oscillator::Render(l.tone, l.pitch, length, sampleRate, seed * 7919 + li);
        for (size_t i = 0; i < length; ++i)
            mix[start + i] += raw[i] * Envelope(l, double(i) / sampleRate) * l.tone.volume;
    }
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    const double gain = peak > 0 ? volume / peak : 0;
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) out[i] = float(mix[i] * gain);
    return out;
}

}  // namespace assetgen
