/*
 * Reads a sound's settings from YAML and renders them to samples. Parse accepts either a list of
 * layers or a single layer written straight into the top mapping, and brings both to the same
 * form, so Render need not tell them apart. Render sums the layers into one buffer of doubles,
 * each shaped by its envelope and shifted by its delay, then removes the offset, fades the edges,
 * and only then measures loudness and sets the gain. The measurement must come after the other
 * steps, since they change the level.
 */
#include "SoundEffect.h"

#include "Oscillator.h"
#include "Pitch.h"
#include "SourceError.h"
#include "YamlReader.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Caps each single time as it is read and, in Parse, the end of the whole sound.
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
        // Notes are tried first and return at once, so the range of 20 to 20000 Hz applies only to
        // values given as a frequency.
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
    // Any of the three parts may be zero, but not all of them, or the layer would have no samples
    // to sound.
    if (layer.attack + layer.sustain + layer.decay <= 0) r.Fail("the envelope lasts no time");
    return layer;
}

// Level of a layer t seconds after its own start. A part of zero length is skipped by its
// comparison, so nothing is divided by zero. With punch 0.5 the level jumps from 1 to 1.5 as the
// sustain begins, is 1.25 halfway through it and eases to 1. The decay is squared, so it drops
// fast and then tails off: halfway through, 0.25 is left.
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
            sound.layers.push_back(
                ReadLayer(YamlReader(file, node, With(Tone::Keys(), {"pitch", "envelope", "delay"}))));
    } else {
        const YamlReader top(file, root, With(Tone::Keys(), {"pitch", "envelope", "delay", "seed"}));
        if (!root.IsMap()) top.Fail("a sound is a mapping of synth settings");
        sound.seed = uint64_t(top.Integer("seed", 1, 0, 1 << 30));
        SoundLayer layer = ReadLayer(top);
        // With one layer, volume is the finished sound's loudness rather than a mix gain.
        sound.volume = top.Number("volume", 0.7, 0, 1);
        layer.tone.volume = 1;
        sound.layers.push_back(layer);
    }
    // The limits on single values are not enough: delay, attack, sustain and decay of 10 seconds
    // each would add up to 40.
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
        // Rounding can put a very short layer past the end. If it starts at 100.6 frames and ends
        // at 100.9, there are 101 frames but start is 101 too, and the subtraction below would
        // leave no length.
        if (start >= frames) continue;
        const size_t length = frames - start;
        // Each layer runs to the end of the sound, and its envelope is zero after its own end.
        // Adding the index gives each layer a seed of its own, while the same description still
        // gets the same seeds every time.
        const std::vector<float> raw = Oscillator::Render(l.tone, l.pitch, length, sampleRate, seed * 7919 + li);
        for (size_t i = 0; i < length; ++i)
            mix[start + i] += raw[i] * Envelope(l, double(i) / sampleRate) * l.tone.volume;
    }
    RemoveOffset(mix, sampleRate);
    FadeEdges(mix, sampleRate);
    // Loudness, not peak, sets the level: a square buzz and a sine chirp of one volume sound alike.
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    const double loudness = Loudness(mix, sampleRate);
    // A silent mix gets gain 0 instead of a division by zero. With volume 0.7 and loudness 0.5 the
    // gain is 0.7 * 0.355 / 0.5 = 0.497; if the peak were 2.5 that would reach 1.24, so the next
    // line lowers the gain to 0.95 / 2.5 = 0.38.
    double gain = loudness > 0 ? volume * kLoudnessPerVolume / loudness : 0;
    if (peak * gain > kMaxPeak) gain = kMaxPeak / peak;
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) out[i] = float(mix[i] * gain);
    return out;
}

void SoundEffect::RemoveOffset(std::vector<double>& mix, int sampleRate) {
    // A one-pole high-pass at about 20 Hz: pulse waves and asymmetric envelopes leave an offset that
    // clicks when the sound starts and stops and eats headroom in the mix.
    const double r = 1.0 - 2.0 * 3.14159265358979 * 20.0 / sampleRate;
    double lastIn = 0, lastOut = 0;
    for (double& v : mix) {
        // A steady input cancels in v - lastIn, so what is left of it shrinks by r each sample,
        // about 0.997 at 44100 Hz. v is overwritten in place, so lastIn has to save the input
        // first.
        double out = v - lastIn + r * lastOut;
        lastIn = v;
        lastOut = out;
        v = out;
    }
}

void SoundEffect::FadeEdges(std::vector<double>& mix, int sampleRate) {
    // Raised-cosine ramps, so the first and the last sample are exactly zero whatever the layers do there.
    const size_t n = mix.size();
    if (n < 2) {
        std::fill(mix.begin(), mix.end(), 0.0);
        return;
    }
    // Half the sound at most, so the two ramps never overlap: with 100 samples at 44100 Hz they
    // take 50 at most each, where the fade-out would otherwise want 220.
    const size_t in = std::min(n / 2, size_t(kFadeInSeconds * sampleRate));
    const size_t out = std::min(n / 2, size_t(kFadeOutSeconds * sampleRate));
    for (size_t i = 0; i < in; ++i) mix[i] *= 0.5 - 0.5 * std::cos(3.14159265358979 * double(i) / in);
    for (size_t i = 0; i < out; ++i) mix[n - 1 - i] *= 0.5 - 0.5 * std::cos(3.14159265358979 * double(i) / out);
}

double SoundEffect::Loudness(const std::vector<double>& mix, int sampleRate) {
    // The RMS of the loudest 50 ms: what the ear takes for the level of a short effect.
    const size_t window = std::max<size_t>(1, size_t(0.05 * sampleRate));
    // Windows overlap by about three quarters, so a short burst is not split between two of them
    // and underrated.
    const size_t step = std::max<size_t>(1, window / 4);
    double best = 0;
    for (size_t start = 0; start < mix.size(); start += step) {
        const size_t end = std::min(mix.size(), start + window);
        double sum = 0;
        for (size_t i = start; i < end; ++i) sum += mix[i] * mix[i];
        // Divides by the full window even when the sound is shorter, as if silence followed: 441
        // samples of level 1 in a window of 2205 count as 0.447, not 1.
        best = std::max(best, std::sqrt(sum / double(window)));
        // Later windows would hold only part of this one's samples, so none could be louder.
        if (end == mix.size()) break;
    }
    return best;
}

}  // namespace assetgen
