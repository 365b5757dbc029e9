/*
 * Reads a score and renders it as one stereo loop. Parse reads the instruments first, then the
 * patterns, then the voices that refer to both, and finally checks that each voice fits the loop a
 * whole number of times and that the work stays bounded. Render relies on those checks: it repeats
 * each voice, adds its notes into buffers exactly one loop long, wraps tails and echoes round to
 * the start, and scales the finished mix to the score's volume.
 */
#include "Score.h"

#include "Oscillator.h"
#include "Pitch.h"
#include "SourceError.h"
#include "YamlReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace assetgen {

namespace {

constexpr double kMaxLoopSeconds = 300;
// Seconds of notes rendered one by one (every repeat, every tail): rendering costs this, not the loop's
// length, so long notes repeated in many voices are refused before they take minutes.
constexpr double kMaxNoteSeconds = 3600;
constexpr double kPi = 3.14159265358979323846;

// Tone::Read and Score::Parse take their settings from the same mapping, so the list joins the
// keys of both.
std::vector<std::string> InstrumentKeys() {
    std::vector<std::string> keys = Tone::Keys();
    for (const char* k : {"envelope", "gate", "pan", "echo"}) keys.emplace_back(k);
    return keys;
}

NoteText ReadNoteText(const YamlReader& owner, const YAML::Node& node, const char* what) {
    // A missing node has no position of its own, so the error points at its owner.
    if (!node || !node.IsScalar()) owner.Fail(node ? node : owner.node(), std::string(what) + " must be note text");
    NoteText notes{node.as<std::string>(), LineOf(node)};
    // A block scalar ("|") starts on the line after its indicator.
    if (notes.text.find('\n') != std::string::npos) ++notes.line;
    return notes;
}

// Envelope gain `t` seconds into a note whose release begins at `held`. The release starts from
// whatever level the note had reached, so a note shorter than its attack does not jump. With
// sustain 0.7 and release 0.05, 0.025 s into the release gives 0.7 * 0.5 * 0.5 = 0.175.
double Level(const Instrument& in, double t, double held) {
    auto down = [&](double s) {
        if (s < in.attack) return s / in.attack;
        s -= in.attack;
        if (s < in.decay) return 1.0 - (1.0 - in.sustain) * s / in.decay;
        return in.sustain;
    };
    if (t < held) return down(t);
    const double r = t - held;
    if (r >= in.release) return 0.0;
    const double left = 1.0 - r / in.release;
    return down(held) * left * left;
}

}  // namespace

Score Score::Parse(const std::string& file, const std::string& text) {
    const YAML::Node root = YamlReader::Parse(file, text);
    const YamlReader top(
        file, root,
        {"tempo", "stepsPerBeat", "beatsPerBar", "bars", "volume", "seed", "instruments", "patterns", "voices"});
    if (!root.IsMap()) top.Fail("a score is a mapping with tempo, instruments and voices");
    Score score;
    score.tempo = top.Number("tempo", 120, 20, 400);
    score.stepsPerBeat = top.Integer("stepsPerBeat", 4, 1, 16);
    score.beatsPerBar = top.Integer("beatsPerBar", 4, 1, 16);
    score.volume = top.Number("volume", 0.8, 0, 1);
    score.seed = uint64_t(top.Integer("seed", 1, 0, 1 << 30));

    const YAML::Node instruments = root["instruments"];
    if (!instruments || !instruments.IsMap() || instruments.size() == 0)
        top.Fail(instruments ? instruments : root, "'instruments' must map names to instrument settings");
    std::map<std::string, size_t> byName;
    for (const auto& entry : instruments) {
        const YamlReader r(file, entry.second, InstrumentKeys());
        Instrument in;
        in.name = top.Key(entry.first);
        in.tone = Tone::Read(r);
        const YamlReader env = r.Child("envelope", {"attack", "decay", "sustain", "release"});
        in.attack = std::max(env.Number("attack", 0.005, 0, 10), 0.001);  // no click at a note's start
        in.decay = std::max(env.Number("decay", 0.1, 0, 10), 0.001);
        in.sustain = env.Number("sustain", 0.7, 0, 1);
        // The floor makes even a release of 0 fade over 2 ms instead of stopping dead.
        in.release = std::max(env.Number("release", 0.05, 0, 10), 0.002);
        in.gate = r.Number("gate", 1, 0.01, 1);
        in.pan = r.Number("pan", 0, -1, 1);
        const YamlReader echo = r.Child("echo", {"delay", "feedback", "mix"});
        // Without a delay the echo stays off, since Render needs both delay and mix above 0.
        in.echoDelay = echo.Number("delay", 0, 0, 4);
        in.echoFeedback = echo.Number("feedback", 0.3, 0, 0.95);
        in.echoMix = echo.Number("mix", 0.3, 0, 1);
        // Taken before the push, so it is the index the instrument is about to get. An index stays
        // valid when the vector grows.
        byName[in.name] = score.instruments.size();
        score.instruments.push_back(in);
    }

    std::map<std::string, NoteText> patterns;
    if (const YAML::Node p = root["patterns"]) {
        if (!p.IsMap()) top.Fail(p, "'patterns' must map names to note text");
        // Patterns are stored as text and expanded at each use, with the default length of the
        // voice that names them. A wrong note in one is therefore reported only once a voice uses
        // it.
        for (const auto& entry : p) patterns[top.Key(entry.first)] = ReadNoteText(top, entry.second, "a pattern");
    }

    const YAML::Node voices = root["voices"];
    if (!voices || !voices.IsSequence() || voices.size() == 0)
        top.Fail(voices ? voices : root, "'voices' must be a list of voices");
    const int stepsPerBar = score.stepsPerBeat * score.beatsPerBar;
    // Runs parallel to score.voices, because the check against the loop has to wait until the
    // longest voice is known.
    std::vector<int> voiceLines;
    for (const auto& node : voices) {
        const YamlReader r(file, node, {"instrument", "notes", "length", "transpose", "volume"});
        ScoreVoice voice;
        const std::string name = r.String("instrument", "");
        const auto it = byName.find(name);
        if (it == byName.end())
            r.Fail(node["instrument"] ? node["instrument"] : node, "no instrument named '" + name + "'");
        voice.instrument = it->second;
        // Not passed to NoteParser: Render adds it on top of any pattern shift, after the parser's
        // 0..127 check.
        voice.transpose = r.Integer("transpose", 0, -48, 48);
        voice.volume = r.Number("volume", 1, 0, 4);
        const int length = r.Integer("length", 1, 1, 64);
        voice.notes = NoteParser::Parse(file, ReadNoteText(r, node["notes"], "'notes'"), patterns, stepsPerBar, length,
                                        voice.steps);
        // The step count is a divisor further down and in Render, so it must not be 0.
        if (voice.steps == 0) r.Fail("the voice plays nothing");
        score.voices.push_back(std::move(voice));
        voiceLines.push_back(LineOf(node));
    }

    int longest = 0;
    for (const auto& v : score.voices) longest = std::max(longest, v.steps);
    score.loopSteps = top.Has("bars") ? top.Integer("bars", 1, 1, 1024) * stepsPerBar : longest;
    for (size_t i = 0; i < score.voices.size(); ++i) {
        const int steps = score.voices[i].steps;
        // In a loop of 64 steps a voice of 16 plays four times, while one of 24 is refused because
        // 16 steps would be left over.
        if (steps > score.loopSteps || score.loopSteps % steps != 0)
            throw SourceError(file, voiceLines[i],
                              "the voice lasts " + std::to_string(steps) +
                                  " steps, which does not divide the loop of " + std::to_string(score.loopSteps) +
                                  " steps");
    }
    if (score.Duration() > kMaxLoopSeconds)
        throw SourceError(file, 0, "the loop lasts longer than " + std::to_string(int(kMaxLoopSeconds)) + " seconds");
    double noteSeconds = 0;
    for (const auto& v : score.voices) {
        const Instrument& in = score.instruments[v.instrument];
        double perRepeat = 0;
        for (const NoteEvent& note : v.notes)
            if (note.midi >= 0) perRepeat += note.length * score.SecondsPerStep() * in.gate + in.release;
        const int repeats = score.loopSteps / v.steps;  // whole: every voice divides the loop
        noteSeconds += perRepeat * repeats;
    }
    if (noteSeconds > kMaxNoteSeconds)
        throw SourceError(
            file, 0,
            "the notes together last longer than " + std::to_string(int(kMaxNoteSeconds)) + " seconds to render");
    return score;
}

// Rounded to whole frames, and used as the length of the ring that Render and the echo wrap
// around.
size_t Score::LoopFrames(int sampleRate) const { return size_t(std::lround(Duration() * sampleRate)); }

namespace {

// A circular delay line run until its feedback settles, so the echo at the loop's start carries what the
// loop's end left ringing.
void EchoInPlace(std::vector<double>& channel, size_t delay, double feedback, double mix) {
    const size_t loop = channel.size();
    // A delay longer than the loop wraps like everything else: 5 s in a loop of 2 s acts as 1 s.
    // At least 1 keeps a sample from feeding on itself.
    delay = std::max<size_t>(1, delay % loop);
    std::vector<double> line(loop, 0.0);
    // Counts the echoes until the feedback falls to a thousandth, then converts them to passes
    // over the loop. Feedback 0.5 needs about 10 echoes; at 0.5 s in a loop of 8 s that is 0.62 of
    // a pass, so 3 passes run. The floor of 0.01 avoids the logarithm of 0, and the cap of 64
    // bounds the time.
    const double passesToFade = std::log(0.001) / std::log(std::max(feedback, 0.01)) * double(delay) / double(loop);
    const int passes = std::min(64, 2 + int(std::ceil(passesToFade)));
    // Reads from before the loop's start find what the previous pass left at its end, which is how
    // the ringing carries over.
    for (int pass = 0; pass < passes; ++pass)
        for (size_t n = 0; n < loop; ++n) line[n] = channel[n] + feedback * line[(n + loop - delay) % loop];
    // The dry sound stays as it is, and its first echo comes one delay later.
    for (size_t n = 0; n < loop; ++n) channel[n] += mix * line[(n + loop - delay) % loop];
}

}  // namespace

std::vector<float> Score::Render(int sampleRate) const {
    const size_t loop = LoopFrames(sampleRate);
    if (loop == 0) return {};
    std::vector<double> left(loop, 0.0), right(loop, 0.0);
    std::vector<double> voiceLeft, voiceRight;
    const double sps = SecondsPerStep();
    for (size_t vi = 0; vi < voices.size(); ++vi) {
        const ScoreVoice& voice = voices[vi];
        const Instrument& in = instruments[voice.instrument];
        const bool echo = in.echoDelay > 0 && in.echoMix > 0;
        // A voice with an echo is built on its own so the echo touches only it.
        std::vector<double>& outL = echo ? voiceLeft : left;
        std::vector<double>& outR = echo ? voiceRight : right;
        if (echo) outL.assign(loop, 0.0), outR.assign(loop, 0.0);
        // Constant-power panning: pan 0 gives both sides 0.707, and -1 gives the left 1 and the
        // right 0.
        const double angle = (in.pan + 1.0) * kPi / 4.0;
        const double gl = std::cos(angle) * voice.volume * in.tone.volume;
        const double gr = std::sin(angle) * voice.volume * in.tone.volume;
        const int repeats = loopSteps / voice.steps;
        for (int rep = 0; rep < repeats; ++rep)
            for (size_t ni = 0; ni < voice.notes.size(); ++ni) {
                const NoteEvent& note = voice.notes[ni];
                if (note.midi < 0) continue;
                const double startSeconds = (note.step + rep * voice.steps) * sps;
                const double held = note.length * sps * in.gate;
                // Each start is rounded from its own exact time, so rounding errors do not add up
                // along the loop.
                const size_t start = size_t(std::lround(startSeconds * sampleRate));
                const size_t frames = size_t(std::ceil((held + in.release) * sampleRate));
                // Built only from the score's seed and the voice, note and repeat numbers, so
                // rendering again gives the same noise. Reordering voices or notes changes it.
                const uint64_t noteSeed = seed * 1000003ull + vi * 7919ull + ni * 31ull + uint64_t(rep);
                const std::vector<float> raw = Oscillator::Render(
                    in.tone, Pitch::Frequency(note.midi + voice.transpose), frames, sampleRate, noteSeed);
                for (size_t i = 0; i < frames; ++i) {
                    const double v = raw[i] * Level(in, double(i) / sampleRate, held);
                    // A release longer than the loop wraps more than once and adds onto itself.
                    const size_t at = (start + i) % loop;  // tails wrap so the loop joins without a gap
                    outL[at] += v * gl;
                    outR[at] += v * gr;
                }
            }
        if (echo) {
            const size_t delay = size_t(std::lround(in.echoDelay * sampleRate));
            EchoInPlace(voiceLeft, delay, in.echoFeedback, in.echoMix);
            EchoInPlace(voiceRight, delay, in.echoFeedback, in.echoMix);
            for (size_t n = 0; n < loop; ++n) left[n] += voiceLeft[n], right[n] += voiceRight[n];
        }
    }
    double peak = 0;
    // One peak for both channels keeps the stereo balance.
    for (size_t i = 0; i < loop; ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    // The loudest sample ends at the score's volume: peak 2.5 and volume 0.8 give a gain of 0.32.
    // Voice volumes thus set only the balance between voices. A score of rests has peak 0 and
    // stays silent without a division by 0.
    const double gain = peak > 0 ? volume / peak : 0;
    std::vector<float> out(loop * 2);
    for (size_t i = 0; i < loop; ++i) {
        // Left and right samples alternate, so the result holds two floats per frame.
        out[2 * i] = float(left[i] * gain);
        out[2 * i + 1] = float(right[i] * gain);
    }
    return out;
}

}  // namespace assetgen
