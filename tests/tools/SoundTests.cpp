// Sound effects: the WAV written, envelope and layer timing, deterministic noise, and refused descriptions.
#include "Generator.h"
#include "SoundEffect.h"
#include "SourceError.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <cmath>

namespace assetgen {
namespace {

// Uses EXPECT because a fatal ASSERT needs a function that returns void. After a failed decode the
// test is marked failed but goes on with whatever info holds.
WavInfo DecodeOrFail(const std::vector<uint8_t>& bytes) {
    WavInfo info;
    std::string error;
    EXPECT_TRUE(Wav::Decode(bytes, info, error)) << error;
    return info;
}

// Covers from up to but not including to, cut off at the end of the samples; an empty range gives
// 0. In int, -32768 has a positive counterpart.
int Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to && i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

TEST(SoundTest, WritesMono16BitWavOfTheEnvelopesLength) {
    const auto files = Generator::BuildSound("sfx/beep.yaml", R"(
wave: square
pitch: a4
envelope: {attack: 0.01, sustain: 0.1, decay: 0.09}
volume: 0.5
)");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "beep.wav");
    const WavInfo wav = DecodeOrFail(files[0].bytes);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.bitsPerSample, 16);
    // The three envelope stages add up to the length: 0.01 + 0.1 + 0.09 = 0.2 s, and 0.2 * 44100 =
    // 8820.
    EXPECT_EQ(wav.frames, 8820u);  // 0.2 s
    // A square's RMS is its peak: the loudness asked for is the peak here.
    EXPECT_NEAR(Peak(wav.samples, 0, wav.frames), 0.5 * SoundEffect::kLoudnessPerVolume * 32767, 0.02 * 32767);
    // 44 samples are 1 ms of a 10 ms attack; 441 to 4410 is 0.01 to 0.1 s, inside the sustain.
    EXPECT_LT(Peak(wav.samples, 0, 44), Peak(wav.samples, 441, 4410) / 4);  // still rising in the first millisecond
    EXPECT_LT(Peak(wav.samples, wav.frames - 20, wav.frames), 200);         // faded out at the end
}

TEST(SoundTest, SquareAtA4CrossesZeroAt880PerSecond) {
    const SoundEffect sound =
        SoundEffect::Parse("s.yaml", "wave: square\npitch: 440\nenvelope: {attack: 0, sustain: 1, decay: 0}\n");
    const std::vector<float> samples = sound.Render(44100);
    int crossings = 0;
    // Each comparison of signs adds 0 or 1, with zero counted as not negative. A cycle crosses
    // twice, so 440 Hz over one second gives 880, and the slack of 2 covers the ends.
    for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    EXPECT_NEAR(crossings, 880, 2);
}

TEST(SoundTest, LayerDelayKeepsSilenceUntilItStarts) {
    const SoundEffect sound = SoundEffect::Parse("s.yaml", R"(
volume: 1
layers:
  - {wave: sine, pitch: 300, envelope: {attack: 0, sustain: 0.05, decay: 0}}
  - {wave: sine, pitch: 600, delay: 0.1, envelope: {attack: 0, sustain: 0.05, decay: 0}}
)");
    // The effect ends with its later layer: 0.1 + 0.05.
    EXPECT_DOUBLE_EQ(sound.Duration(), 0.15);
    const std::vector<float> s = sound.Render(44100);
    float gap = 0, late = 0;
    // The first layer stops at sample 2205 and the second starts at 4410. Beginning at 3500 gives
    // the filter's tail about 29 ms to die away, and 4300 stops short of the second layer.
    for (size_t i = 3500; i < 4300; ++i) gap = std::max(gap, std::abs(s[i]));
    for (size_t i = 4500; i < 6500; ++i) late = std::max(late, std::abs(s[i]));
    EXPECT_LT(gap, 0.01f);  // the offset filter's tail only
    EXPECT_GT(late, 0.45f);
}

TEST(SoundTest, EveryEffectIsLevelledByLoudnessHasNoOffsetAndStartsAndEndsAtZero) {
    // A buzz that starts at full level on a pulse wave, a soft sine, and a noise burst: all one volume.
    const char* const sources[] = {
        "wave: square\npitch: 150\nenvelope: {attack: 0, sustain: 0.2, decay: 0}\nvolume: 0.55\n",
        "wave: sine\npitch: 660\nenvelope: {attack: 0.01, sustain: 0.1, decay: 0.1}\nvolume: 0.55\n",
        "wave: noise\npitch: 2000\nenvelope: {attack: 0, sustain: 0.05, decay: 0.1}\nvolume: 0.55\n",
    };
    for (const char* text : sources) {
        SCOPED_TRACE(text);
        const std::vector<float> s = SoundEffect::Parse("s.yaml", text).Render(44100);
        // Guards what follows: front and back need samples, and without one full window loudest
        // would stay 0 and its logarithm would be minus infinity.
        ASSERT_GT(s.size(), 4410u);
        // Both ends must be exactly zero even where the envelope has no attack or decay, because a
        // step there would be heard as a click.
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        double sum = 0, loudest = 0;
        for (float v : s) sum += v;
        EXPECT_NEAR(sum / double(s.size()), 0.0, 0.005) << "no DC offset";
        // Slides a window of 2205 samples (50 ms) in steps of 551 (about 12.5 ms) and keeps the
        // highest RMS, so a short burst is judged by its loudest part and not by an average that
        // includes its decay.
        for (size_t start = 0; start + 2205 <= s.size(); start += 551) {
            double e = 0;
            for (size_t i = start; i < start + 2205; ++i) e += double(s[i]) * s[i];
            loudest = std::max(loudest, std::sqrt(e / 2205));
        }
        // Compares in decibels, so the tolerance of 1.0 is a ratio of about 1.12 either way,
        // whatever the level.
        EXPECT_NEAR(20 * std::log10(loudest), 20 * std::log10(0.55 * SoundEffect::kLoudnessPerVolume), 1.0);
    }
}

TEST(SoundTest, NoiseFollowsTheSeed) {
    const char* text = "wave: noise\npitch: 2000\nseed: %d\nenvelope: {sustain: 0.05}\n";
    auto render = [&](int seed) {
        char buffer[128];
        // Puts the seed in place of %d; the finished text is about 58 characters, well within the
        // buffer.
        std::snprintf(buffer, sizeof buffer, text, seed);
        return Generator::BuildSound("n.yaml", buffer)[0].bytes;
    };
    // The same seed must give the same bytes, or each rebuild would rewrite the file.
    EXPECT_EQ(render(4), render(4));
    EXPECT_NE(render(4), render(5));
}

struct BadSound {
    const char* what;
    const char* text;
    int line;
    const char* reason;
};

class SoundErrorTest : public testing::TestWithParam<BadSound> {};

TEST_P(SoundErrorTest, NamesFileAndLine) {
    const BadSound& c = GetParam();
    try {
        SoundEffect::Parse("sfx/bad.yaml", c.text);
        FAIL() << c.what << ": accepted";
    } catch (const SourceError& e) {
        EXPECT_EQ(e.file(), "sfx/bad.yaml");
        EXPECT_EQ(e.line(), c.line) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refused, SoundErrorTest,
    testing::Values(BadSound{"unknown key", "wave: square\npich: 440\n", 2, "unknown key 'pich'"},
                    BadSound{"bad wave", "wave: organ\n", 1, "'wave' is 'organ'"},
                    BadSound{"pitch out of range", "pitch: 5\n", 1, "outside 20 .. 20000"},
                    BadSound{"pitch not a note", "pitch: h4\n", 1, "'pitch' must be a number"},
                    BadSound{"nested key", "envelope:\n  attack: 0.1\n  hold: 2\n", 3, "unknown key 'hold'"},
                    BadSound{"silent envelope", "envelope: {attack: 0, sustain: 0, decay: 0}\n", 1, "lasts no time"},
                    BadSound{"layer key", "layers:\n  - wave: sine\n  - wave: sine\n    volum: 1\n", 4,
                             "unknown key 'volum'"},
                    BadSound{"layers empty", "layers: []\n", 1, "list of layers"},
                    BadSound{"malformed yaml", "wave: square\nenvelope: {attack: 0.1\n", 3, "end of map flow"},
                    BadSound{"too long", "envelope: {sustain: 11}\n", 1, "outside 0 .. 10"},
                    BadSound{"a list as a key", "wave: sine\n? [a, b]\n: 1\n", 2, "a key must be a word"}),
    [](const testing::TestParamInfo<BadSound>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(WavTest, RejectsWhatItCannotRead) {
    WavInfo info;
    std::string error;
    EXPECT_FALSE(Wav::Decode({'R', 'I', 'F', 'F'}, info, error));
    std::vector<uint8_t> bytes = Wav::Encode({0.5f, -0.5f}, 1, 44100);
    // Byte 40 is the low byte of the data size in a 44-byte WAV header. Two 16-bit samples make it
    // 4; 0xff raises it to 255 while just 4 bytes follow.
    bytes[40] = 0xff;  // data chunk claims more than the file holds
    EXPECT_FALSE(Wav::Decode(bytes, info, error));
    EXPECT_NE(error, "");
}

}  // namespace
}  // namespace assetgen
