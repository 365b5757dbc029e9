// The output's mixing core and its streams, without a device: voices summed into a buffer, rings drained,
// WAV files read block by block.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/audio/MusicStream.h"
#include "engine/audio/PcmRing.h"
#include "engine/audio/VoiceMix.h"
#include "support/EngineFixture.h"
#include "tests/engine/audio/TestWav.h"

using engine::MixVoice;
using engine::MixVoices;
using engine::MusicStream;
using engine::PcmRing;

namespace {

// The voice borrows the samples, so the vector must outlive every mix that uses it. Length and
// position count frames, not samples: 600 stereo samples are 300 frames. Calling this again on an
// ended voice rewinds and restarts it.
void SetUpVoice(MixVoice& v, const std::vector<int16_t>& pcm, int channels, bool loop, float gain) {
    v.pcm = pcm.data();
    v.frames = pcm.size() / static_cast<size_t>(channels);
    v.position = 0;
    v.loop = loop;
    v.gain = gain;
    v.active = true;
}

TEST(VoiceMixTest, GainsScaleAndSumsSaturate) {
    struct Case {
        int16_t a, b;
        float gainA, gainB;
        int16_t out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Gains are held to the range 0 to 1, so 3 acts as 1, and NaN counts as silence. Voices are
    // scaled before they are summed: 10000 - 4000 x 0.5 = 8000. A sum of 40000 is cut to 32767
    // instead of wrapping round to a negative sample.
    const Case cases[] = {
        {10000, 0, 1.f, 1.f, 10000},     {10000, 0, 0.5f, 1.f, 5000},
        {10000, 0, 0.f, 1.f, 0},         {10000, 0, 3.f, 1.f, 10000},
        {10000, 0, nan, 1.f, 0},         {10000, -4000, 1.f, 0.5f, 8000},
        {20000, 20000, 1.f, 1.f, 32767}, {-20000, -20000, 1.f, 1.f, -32768},
    };
    for (const Case& c : cases) {
        // Each voice has 300 frames and the mix asks for 500, so both must loop for the last
        // sample to be right.
        const std::vector<int16_t> a(600, c.a), b(600, c.b);
        MixVoice voices[2];
        SetUpVoice(voices[0], a, 2, true, c.gainA);
        SetUpVoice(voices[1], b, 2, true, c.gainB);
        // Filled with 1 to show that mixing overwrites the buffer: adding to it would give 10001
        // in the first case.
        std::vector<int16_t> out(1000, 1);
        const int peak = MixVoices(voices, out.data(), 500, 2);
        EXPECT_EQ(out[0], c.out) << c.a << "x" << c.gainA << " + " << c.b << "x" << c.gainB;
        EXPECT_EQ(out[999], c.out);
        // The peak is taken after the cut and returned as an int, because the magnitude of -32768
        // does not fit in 16 bits.
        EXPECT_EQ(peak, std::abs(int{c.out}));
    }
}

TEST(VoiceMixTest, LoopsWrapAndOneShotsEndMidBuffer) {
    // A looped three-frame ramp (stereo), across the mixer's own pieces of 256 frames.
    const std::vector<int16_t> ramp{100, -100, 200, -200, 300, -300};
    const std::vector<int16_t> shot(size_t{2} * 700, 50);  // ends 700 frames into a 1000-frame buffer
    MixVoice voices[2];
    SetUpVoice(voices[0], ramp, 2, true, 1.f);
    SetUpVoice(voices[1], shot, 2, false, 1.f);
    std::vector<int16_t> out(2000);
    MixVoices(voices, out.data(), 1000, 2);
    // The frames sit around the ramp's first wrap, around the edge between two pieces, and on the
    // last frame of the one-shot. Frame 256 has 256 % 3 = 1, so its left side is 200 + 50 = 250
    // and its right side -200 + 50 = -150.
    for (size_t f : {0u, 1u, 2u, 3u, 255u, 256u, 257u, 699u}) {
        EXPECT_EQ(out[2 * f], 100 * static_cast<int>(f % 3 + 1) + 50) << "frame " << f;
        EXPECT_EQ(out[2 * f + 1], -100 * static_cast<int>(f % 3 + 1) + 50) << "frame " << f;
    }
    EXPECT_EQ(out[size_t{2} * 700], 100 * static_cast<int>(700 % 3 + 1)) << "the one-shot is over";
    EXPECT_TRUE(voices[0].active);
    // The position is the next frame to play, already wrapped: 1000 % 3 = 1.
    EXPECT_EQ(voices[0].position, 1000u % 3);
    EXPECT_FALSE(voices[1].active);

    // A halted voice adds nothing and keeps its place; a one-shot ending on the buffer's edge lets go there.
    voices[0].active = false;
    const std::vector<int16_t> exact(size_t{2} * 100, 7);
    SetUpVoice(voices[1], exact, 2, false, 1.f);
    MixVoices(voices, out.data(), 100, 2);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[199], 7);
    EXPECT_EQ(voices[0].position, 1000u % 3);
    EXPECT_FALSE(voices[1].active);
    // With no active voice the mixer still writes the buffer, so the 7s of the call before become
    // zeros.
    MixVoices(voices, out.data(), 100, 2);
    EXPECT_EQ(out[0], 0);
}

TEST(VoiceMixTest, StreamedVoicesDrainTheirRingAndEndWhenItIsFinished) {
    PcmRing ring(64, 2);
    EXPECT_EQ(ring.capacity(), 64u);
    std::vector<int16_t> frames(size_t{2} * 100);
    // Each sample holds its own index, so a value in the output tells which sample was read.
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<int16_t>(i);
    EXPECT_EQ(ring.Write(frames.data(), 100), 64u) << "a full ring takes no more";
    MixVoice v;
    v.stream = &ring;
    v.gain = 1.f;
    v.active = true;
    std::vector<int16_t> out(size_t{2} * 48);
    // Takes 48 of the 64 frames, which leaves 16 waiting and room for the 36 written next.
    MixVoices({&v, 1}, out.data(), 48, 2);
    EXPECT_EQ(out[95], 95);
    EXPECT_EQ(ring.Write(frames.data() + size_t{2} * 64, 36), 36u) << "across the ring's end";
    // The ring holds 16 + 36 = 52 frames, fewer than the 80 asked for. The fill of -1 tells
    // written silence from samples left untouched.
    out.assign(size_t{2} * 80, -1);
    MixVoices({&v, 1}, out.data(), 80, 2);
    EXPECT_EQ(out[size_t{2} * 15], 2 * 63);
    EXPECT_EQ(out[size_t{2} * 16], 2 * 64) << "the frames written after the wrap follow on";
    EXPECT_EQ(out[size_t{2} * 52 - 1], 199);
    EXPECT_EQ(out[size_t{2} * 52], 0) << "a ring run dry is silence";
    EXPECT_EQ(ring.starved(), 1u);
    EXPECT_TRUE(v.active) << "a stream that ran dry is late, not over";

    // Finish marks that no more frames will come. An empty ring then ends the voice, where before
    // it counted as starved.
    ring.Finish();
    MixVoices({&v, 1}, out.data(), 80, 2);
    EXPECT_FALSE(v.active);
    EXPECT_EQ(ring.starved(), 1u) << "the end is no drop-out";
}

class MusicStreamTest : public gctest::EngineFixture {
protected:
    // Plays both sides on one thread, filling the ring before each read so that the reader does
    // not run dry. The limit counts frames, not samples, and a looped stream needs it because it
    // is never drained. The cap on rounds keeps a stream that yields nothing from hanging the
    // test.
    std::vector<int16_t> Drain(MusicStream& s, size_t most = 1 << 20) {
        std::vector<int16_t> all, piece(size_t{2} * 4096);
        for (int rounds = 0; rounds < 1000 && all.size() / 2 < most; ++rounds) {
            s.Fill();
            const size_t n = s.ring().Read(piece.data(), std::min<size_t>(4096, most - all.size() / 2));
            all.insert(all.end(), piece.begin(), piece.begin() + static_cast<long>(n * 2));
            // Checked after the piece is appended, so the last frames are kept.
            if (s.ring().drained()) break;
        }
        return all;
    }
    // The output is fixed at 44100 Hz stereo. A failure is recorded here but still returns null,
    // so callers must check before use.
    std::unique_ptr<MusicStream> Open(const std::filesystem::path& file, bool loop, float pitch = 1.f) {
        std::string error;
        auto s = MusicStream::Open(file.string(), pitch, loop, 44100, 2, error);
        EXPECT_TRUE(s) << error;
        return s;
    }
    gctest::SoundRoot root;
};

TEST_F(MusicStreamTest, AFileAtTheOutputsFormatStreamsAsItIsAndLoopsWithoutAGap) {
    std::vector<int16_t> ramp(size_t{2} * 3000);
    // The values run from -15000 to 14995 without repeating, so a dropped or shifted sample shows.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 5 - 15000);
    gctest::WriteWav(root.dir() / "music/same.wav", ramp, 2, 44100);

    auto once = Open(root.dir() / "music/same.wav", false);
    ASSERT_TRUE(once);
    EXPECT_EQ(Drain(*once), ramp);
    EXPECT_TRUE(once->ring().drained());

    auto looped = Open(root.dir() / "music/same.wav", true);
    ASSERT_TRUE(looped);
    // 8000 frames are two whole passes of 3000 and 2000 frames of a third. Samples 5999 and 6000
    // lie on either side of the first join, and 12000 opens the third pass.
    const std::vector<int16_t> three = Drain(*looped, 8000);
    ASSERT_EQ(three.size(), 2u * 8000);
    for (size_t i : {0u, 5999u, 6000u, 6001u, 12000u, 15999u}) EXPECT_EQ(three[i], ramp[i % ramp.size()]) << i;
    EXPECT_FALSE(looped->ring().drained());
    EXPECT_EQ(looped->ring().starved(), 0u);

    // Cut while it plays: what is left of the file plays, the loop goes on over it, nothing hangs.
    // (Long enough that the file's own read-ahead does not hold all of it.)
    gctest::WriteWav(root.dir() / "music/same.wav", std::vector<int16_t>(size_t{2} * 100000, 1), 2, 44100);
    auto cut = Open(root.dir() / "music/same.wav", true);
    ASSERT_TRUE(cut);
    // The file is cut only after opening, when its header has already promised 100000 frames. What
    // stays is the 44-byte header and ten stereo frames of 4 bytes each.
    std::filesystem::resize_file(root.dir() / "music/same.wav", 44 + 4 * 10);
    const std::vector<int16_t> rest = Drain(*cut, 5000);
    EXPECT_EQ(rest.size(), 2u * 5000);
    EXPECT_TRUE(Logged("ends early", engine::LogLevel::Warning));
}

TEST_F(MusicStreamTest, OtherRatesChannelsAndPitchesAreConvertedBlockByBlock) {
    struct Case {
        int channels, rate, bits;
        float pitch;
        size_t frames;  // at 44100 stereo
    };
    // Each file lasts one second, so the expected length is 44100 divided by the pitch, whatever
    // the file's own rate: pitch 2 gives 22050 and pitch 0.5 gives 88200.
    const Case cases[] = {
        {1, 22050, 16, 1.f, 44100}, {2, 48000, 16, 1.f, 44100},  {1, 44100, 8, 1.f, 44100},
        {2, 44100, 16, 2.f, 22050}, {1, 44100, 16, 0.5f, 88200}, {2, 44100, 24, 1.f, 44100},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> tone(static_cast<size_t>(c.channels) * static_cast<size_t>(c.rate));  // a second
        const auto channels = static_cast<size_t>(c.channels);
        for (size_t frame = 0; frame < tone.size() / channels; ++frame)
            for (size_t ch = 0; ch < channels; ++ch)
                tone[frame * channels + ch] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(frame) * 0.05));
        gctest::WriteWav(root.dir() / "music/other.wav", tone, c.channels, c.rate, c.bits);
        auto s = Open(root.dir() / "music/other.wav", false, c.pitch);
        ASSERT_TRUE(s);
        const std::vector<int16_t> out = Drain(*s);
        const auto frames = static_cast<double>(out.size()) / 2;
        EXPECT_NEAR(frames, static_cast<double>(c.frames), 2.0) << c.rate << " Hz, pitch " << c.pitch;
        int loudest = 0;
        for (int16_t v : out) loudest = std::max(loudest, std::abs(int{v}));
        // Writing 8 bits drops the low byte, which can shift a sample by up to 255, so the
        // tolerance has to be wider than that.
        EXPECT_NEAR(loudest, 8000, 400) << c.rate << " Hz, " << c.bits << " bits";
        if (c.channels == 1) {
            // Samples 2000 and 2001 are the left and right sides of frame 1000.
            EXPECT_EQ(out[2000], out[2001]) << "mono reaches both sides";
        }
    }

    std::string error;
    std::ofstream(root.dir() / "music/text.wav") << "not a wav";
    // A file that is no WAV gives null and an error that names it.
    EXPECT_FALSE(MusicStream::Open((root.dir() / "music/text.wav").string(), 1.f, true, 44100, 2, error));
    EXPECT_NE(error.find("text.wav"), std::string::npos) << error;
}

}  // namespace
