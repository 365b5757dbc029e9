// The sound output's costs: one callback's mix of all 48 voices (on the audio thread, against its 23 ms of
// sound), a streamed track's top-up for one 60 Hz frame (on the main thread, every frame), and starting
// a track (in the frame a scene starts its music). Streams read the game's generated level music, and a
// copy at the browser's mono half rate, which is converted as it plays.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/MusicStream.h"
#include "engine/audio/VoiceMix.h"
#include "engine/data/Asset.h"
#include "support/AllocationCounter.h"
#include "tests/engine/audio/TestWav.h"

namespace {

using namespace engine;

constexpr size_t kFrameAt60Hz = AudioOutput::kRate / 60;

std::string LevelMusic() {
    std::string error;
    std::string path = Assets::ResolvePath("music/level.wav", error);
    if (path.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    return path;
}

// The level music as the browser build packs it: mono at half the rate. Written to a temporary file that
// goes when the program ends.
struct HalfRateFile {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "gatecrash-bench-half.wav";
    HalfRateFile() {
        std::vector<int16_t> tone(size_t{22050} * 30);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
        gctest::WriteWav(file, tone, 1, 22050);
    }
    ~HalfRateFile() {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
};

std::string HalfRateMusic() {
    static const HalfRateFile half;
    return half.file.string();
}

void MixAllVoices(benchmark::State& state) {
    std::vector<int16_t> clip(size_t{2} * AudioOutput::kRate);
    for (size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<int16_t>((i * 101) % 30000 - 15000);
    std::vector<MixVoice> voices(AudioOutput::kVoices);
    for (size_t i = 0; i < voices.size(); ++i) {
        voices[i].pcm = clip.data();
        voices[i].frames = clip.size() / 2;
        voices[i].position = i * 997;
        voices[i].loop = true;
        voices[i].gain = 0.3f + 0.01f * static_cast<float>(i);
        voices[i].active = true;
    }
    std::vector<int16_t> out(size_t{2} * AudioOutput::kBlockFrames);
    bench::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(MixVoices(voices, out.data(), AudioOutput::kBlockFrames, 2));
    state.counters["allocs/mix"] =
        static_cast<double>(allocations.Since().total()) / static_cast<double>(state.iterations());
}
BENCHMARK(MixAllVoices)->Unit(benchmark::kMicrosecond);

// Drains a frame's worth as the callback would and tops up as EndFrame does.
void StreamFrame(benchmark::State& state, const std::string& path) {
    std::string error;
    auto stream = MusicStream::Open(path, 1.f, true, AudioOutput::kRate, AudioOutput::kChannels, error);
    if (!stream) {
        state.SkipWithError(error.c_str());
        return;
    }
    stream->Fill();
    std::vector<int16_t> drained(2 * kFrameAt60Hz);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        stream->ring().Read(drained.data(), kFrameAt60Hz);
        stream->Fill(8192);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Since().total()) / static_cast<double>(state.iterations());
    state.counters["starved"] = stream->ring().starved();
}
BENCHMARK_CAPTURE(StreamFrame, LevelMusic, LevelMusic())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StreamFrame, HalfRate, HalfRateMusic())->Unit(benchmark::kMicrosecond);

// Opening the file and filling the first half second, as AudioOutput::Play does.
void StartTrack(benchmark::State& state, const std::string& path) {
    std::string error;
    for (auto _ : state) {
        auto stream = MusicStream::Open(path, 1.f, true, AudioOutput::kRate, AudioOutput::kChannels, error);
        if (!stream) {
            state.SkipWithError(error.c_str());
            return;
        }
        stream->Fill(AudioOutput::kRate / 2);
        benchmark::DoNotOptimize(stream->ring().available());
    }
}
BENCHMARK_CAPTURE(StartTrack, LevelMusic, LevelMusic())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StartTrack, HalfRate, HalfRateMusic())->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
