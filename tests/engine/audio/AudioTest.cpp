// Clips, sources, the mixer and the music player, headless (and through SDL's dummy audio device).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"
#include "tests/engine/audio/TestWav.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;
using engine::MusicChannel;
using engine::MusicPlayer;

namespace {

class AudioTest : public gctest::EngineFixture {
protected:
    void SetUp() override {
        root.Clip("sfx/beep", 2205);          // 0.1 s at 22050 Hz
        root.Clip("music/level", 44100 * 2);  // 2 s
        root.Clip("music/chase", 22050 * 2);
        root.Clip("ambient/hum", 22050);
        EngineFixture::SetUp();
    }
    std::shared_ptr<AudioClip> Clip(const std::string& name) {
        std::string error;
        auto c = engine::Assets::Load<AudioClip>(name, error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    AudioSource* MakeSource(const std::string& name = "Speaker") {
        auto* s = rt().CreateObject(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    gctest::SoundRoot root;
};

TEST_F(AudioTest, ClipsLoadFromWavFilesWithTheirLength) {
    auto beep = Clip("sfx/beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name, "sfx/beep");
    EXPECT_EQ(beep->frames(), 2205);
    EXPECT_EQ(beep->channels(), 1);
    EXPECT_FLOAT_EQ(beep->length(), 0.1f);

    // 8-bit stereo becomes 16-bit stereo with the same frames.
    gctest::WriteWav(root.dir() / "sfx/stereo8.wav", std::vector<int16_t>(size_t{2} * 1000, 0x4000), 2, 8000, 8);
    auto st = Clip("sfx/stereo8");
    ASSERT_TRUE(st);
    EXPECT_EQ(st->channels(), 2);
    EXPECT_EQ(st->frames(), 1000);
    EXPECT_FLOAT_EQ(st->length(), 0.125f);
    EXPECT_NEAR(st->samples()[0], 0x4000, 0x100);

    std::string error;
    EXPECT_FALSE(engine::Assets::Load<AudioClip>("sfx/missing", error));
    EXPECT_NE(error.find("sfx/missing.wav"), std::string::npos) << error;
    std::ofstream(root.dir() / "sfx/broken.wav") << "not a wav";
    EXPECT_FALSE(engine::Assets::Load<AudioClip>("sfx/broken", error));
    EXPECT_FALSE(error.empty());
}

// Headless, a clip is its header until something wants its samples; with a device open it decodes as it
// loads. Deleting the file between the load and the first use shows which happened.
TEST_F(AudioTest, ClipsDecodeWhenTheirSamplesAreWantedOrAtLoadWithADevice) {
    std::vector<int16_t> ramp(300);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 100);
    gctest::WriteWav(root.dir() / "sfx/lazy.wav", ramp, 1, 11025);
    gctest::WriteWav(root.dir() / "sfx/eager.wav", ramp, 1, 11025);

    auto lazy = Clip("sfx/lazy");
    ASSERT_TRUE(lazy);
    std::filesystem::remove(root.dir() / "sfx/lazy.wav");
    EXPECT_EQ(lazy->frames(), 300) << "the length comes from the header";
    ASSERT_EQ(lazy->samples().size(), 300u) << "a file gone since keeps its length, as silence";
    EXPECT_EQ(lazy->samples()[299], 0);
    EXPECT_TRUE(Logged("sfx/lazy", engine::LogLevel::Warning));

    AudioClip::DecodeOnLoad(true);
    auto eager = Clip("sfx/eager");
    AudioClip::DecodeOnLoad(false);
    ASSERT_TRUE(eager);
    std::filesystem::remove(root.dir() / "sfx/eager.wav");
    ASSERT_EQ(eager->samples().size(), 300u);
    EXPECT_EQ(eager->samples()[299], 29900);

    // A long clip streams: not even a device makes it decode whole at its load.
    root.Clip("music/long", 22050 * 6);
    AudioClip::DecodeOnLoad(true);
    auto longClip = Clip("music/long");
    AudioClip::DecodeOnLoad(false);
    ASSERT_TRUE(longClip);
    EXPECT_TRUE(longClip->streamed());
    EXPECT_FALSE(eager->streamed());
    std::filesystem::remove(root.dir() / "music/long.wav");
    EXPECT_EQ(longClip->samples()[1000], 0) << "read from the file only when asked";
}

TEST_F(AudioTest, OneShotsOverlapAndEveryPlayIsRecorded) {
    auto beep = Clip("sfx/beep");
    AudioSource* s = MakeSource();
    s->volume = 0.5f;
    s->pitch = 1.25f;
    s->PlayOneShot(beep, 0.8f);
    Frames(1);
    s->PlayOneShot(beep);
    auto* audio = rt().GetSystem<AudioSystem>();
    EXPECT_EQ(audio->activeVoices(), 2);  // the second did not cut the first off
    ASSERT_EQ(sounds().size(), 2u);
    EXPECT_EQ(sounds()[0].clip, "sfx/beep");
    EXPECT_FLOAT_EQ(sounds()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(sounds()[0].pitch, 1.25f);
    EXPECT_EQ(sounds()[0].group, "Sfx");
    EXPECT_EQ(sounds()[0].source, "Speaker");
    EXPECT_EQ(sounds()[1].frame, sounds()[0].frame + 1);
    EXPECT_TRUE(Logged("Sound sfx/beep", engine::LogLevel::Info));

    // Play restarts the main clip instead of stacking it, and leaves the one-shots alone.
    s->clip = beep;
    s->Play();
    s->Play();
    EXPECT_EQ(audio->activeVoices(), 3);
    s->Stop();
    EXPECT_EQ(audio->activeVoices(), 0);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlaysEndByTheClockAtTheirPitchAndIgnorePausing) {
    auto beep = Clip("sfx/beep");  // 0.1 s
    AudioSource* s = MakeSource();
    s->clip = beep;
    s->pitch = 2;                   // over in 0.05 s
    engine::Time::SetTimeScale(0);  // a paused game still hears its sounds end
    s->Play();
    Frames(2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 2 * 2 / 60.f, 1e-4);
    Frames(2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rt().GetSystem<AudioSystem>()->activeVoices(), 0);

    s->loop = true;
    s->pitch = 1;
    s->Play();
    Frames(9);  // 0.15 s into a 0.1 s loop
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.05f, 1e-3);
    // Disabling a source silences it.
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(Logged("cannot play while disabled", engine::LogLevel::Warning));
    engine::Time::SetTimeScale(1);
}

TEST_F(AudioTest, PlayOnAwakeAndGroupsFromData) {
    LoadSceneText(R"(
scene: Sounds
objects:
  - name: Fan
    components:
      - AudioSource: {clip: ambient/hum, loop: true, outputGroup: Ambient, volume: 0.3}
  - name: Odd
    components:
      - AudioSource: {clip: sfx/beep, outputGroup: Voices}
)");
    ASSERT_EQ(sounds().size(), 2u);
    EXPECT_EQ(sounds()[0].group, "Ambient");
    EXPECT_FLOAT_EQ(sounds()[0].volume, 0.3f);
    EXPECT_EQ(sounds()[1].group, "Master");  // unknown groups fall back to Master, with a warning
    EXPECT_TRUE(Logged("no mixer group 'Voices'", engine::LogLevel::Warning));
    EXPECT_TRUE(Get<AudioSource>("Fan")->isPlaying());
}

TEST(AudioResampleTest, PitchAndRateSetTheLength) {
    std::vector<int16_t> ramp(1000);
    for (int i = 0; i < 1000; ++i) ramp[static_cast<size_t>(i)] = static_cast<int16_t>(i * 10);
    struct Case {
        float pitch;
        int inRate, outRate, outChannels;
        size_t samples;
    };
    const Case cases[] = {
        {1.f, 22050, 22050, 1, 1000}, {2.f, 22050, 22050, 1, 500},  {0.5f, 22050, 22050, 1, 2000},
        {1.f, 22050, 44100, 1, 2000}, {1.f, 22050, 44100, 2, 4000}, {1.5f, 44100, 44100, 1, 667},
    };
    for (auto& c : cases) {
        auto out = AudioSystem::Resample(ramp.data(), 1000, 1, c.inRate, c.pitch, c.outRate, c.outChannels);
        EXPECT_EQ(out.size(), c.samples) << "pitch " << c.pitch << " rate " << c.outRate;
    }
    // Twice the pitch takes every other sample; half the pitch puts the midpoints between them.
    auto fast = AudioSystem::Resample(ramp.data(), 1000, 1, 22050, 2.f, 22050, 1);
    EXPECT_EQ(fast[10], ramp[20]);
    auto slow = AudioSystem::Resample(ramp.data(), 1000, 1, 22050, 0.5f, 22050, 1);
    EXPECT_EQ(slow[21], 105);
    // Stereo to mono averages the channels.
    std::vector<int16_t> lr{1000, 3000, 1000, 3000};
    auto mono = AudioSystem::Resample(lr.data(), 2, 2, 8000, 1.f, 8000, 1);
    EXPECT_EQ(mono, (std::vector<int16_t>{2000, 2000}));
    EXPECT_TRUE(AudioSystem::Resample(ramp.data(), 0, 1, 22050, 1.f, 22050, 1).empty());
}

TEST_F(AudioTest, MixerParametersAreDecibelsByName) {
    AudioMixer& m = AudioMixer::Main();
    struct Case {
        const char* parameter;
        float set, read;
    };
    const Case cases[] = {
        {"MasterVolume", -6.f, -6.f},
        {"MusicVolume", -20.f, -20.f},
        {"SfxVolume", -200.f, -80.f},
        {"AmbientVolume", 40.f, 20.f},
    };
    for (auto& c : cases) {
        EXPECT_TRUE(m.SetFloat(c.parameter, c.set)) << c.parameter;
        float v = 1;
        EXPECT_TRUE(m.GetFloat(c.parameter, v));
        EXPECT_FLOAT_EQ(v, c.read) << c.parameter;
    }
    EXPECT_NEAR(m.Gain(AudioMixer::Master), 0.501187f, 1e-5);
    EXPECT_NEAR(m.Gain(AudioMixer::Music), 0.501187f * 0.1f, 1e-5);  // groups feed Master
    EXPECT_EQ(m.Gain(AudioMixer::Sfx), 0.f);                         // -80 dB is silence
    float v = 7;
    EXPECT_FALSE(m.SetFloat("Volume", 0));
    EXPECT_FALSE(m.GetFloat("Volume", v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(Logged("no exposed parameter 'Volume'", engine::LogLevel::Warning));
    // Data reaches the same mixer by the name Main; a new run starts at 0 dB.
    EXPECT_EQ(engine::Assets::Load<AudioMixer>("Main").get(), &m);
    engine::Runtime next;
    EXPECT_TRUE(m.GetFloat("MusicVolume", v));
    EXPECT_EQ(v, 0);
}

class MusicPlayerTest : public AudioTest {
protected:
    MusicPlayer* Load() {
        LoadSceneText(R"(
scene: Level
objects:
  - name: Music
    components:
      - MusicPlayer: {music: music/level, ambient: ambient/hum, musicVolume: 0.8, ambientVolume: 0.5}
)");
        return MusicPlayer::instance();
    }
};

TEST_F(MusicPlayerTest, FadesRunOnScaledFrameTimeAndHoldWhilePaused) {
    MusicPlayer* mp = Load();
    ASSERT_NE(mp, nullptr);
    EXPECT_TRUE(mp->isPlaying(MusicChannel::Music));
    EXPECT_TRUE(mp->isPlaying(MusicChannel::Ambient));
    EXPECT_FLOAT_EQ(mp->volumeOf(MusicChannel::Music), 0.8f);

    mp->FadeTo(MusicChannel::Music, 0.f, 1.f);
    Seconds(0.5f);
    EXPECT_NEAR(mp->volumeOf(MusicChannel::Music), 0.4f, 1e-4);
    EXPECT_FLOAT_EQ(mp->volumeOf(MusicChannel::Ambient), 0.5f);  // the other channel is untouched
    engine::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(mp->volumeOf(MusicChannel::Music), 0.4f, 1e-4);
    engine::Time::SetTimeScale(1);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(mp->volumeOf(MusicChannel::Music), 0.f);
    EXPECT_FALSE(mp->isFading(MusicChannel::Music));

    // Mute at once, then back to the configured volumes over 3 s; StopFades leaves them where they are.
    mp->Mute();
    EXPECT_FLOAT_EQ(mp->volumeOf(MusicChannel::Ambient), 0.f);
    mp->Unmute(3.f);
    Seconds(1.5f);
    EXPECT_NEAR(mp->volumeOf(MusicChannel::Music), 0.4f, 1e-3);
    EXPECT_NEAR(mp->volumeOf(MusicChannel::Ambient), 0.25f, 1e-3);
    mp->StopFades();
    Seconds(1.f);
    EXPECT_NEAR(mp->volumeOf(MusicChannel::Music), 0.4f, 1e-3);
    // The sources carry the volumes into the mix.
    EXPECT_NEAR(Find("Music")->GetComponent<AudioSource>()->volume, 0.4f, 1e-3);
}

TEST_F(MusicPlayerTest, ChannelsStopAndPlayAloneAndMusicChanges) {
    MusicPlayer* mp = Load();
    mp->StopMusic();
    EXPECT_FALSE(mp->isPlaying(MusicChannel::Music));
    EXPECT_TRUE(mp->isPlaying(MusicChannel::Ambient));
    size_t before = sounds().size();
    mp->ChangeMusic(Clip("music/chase"));  // stopped: takes the clip, plays nothing yet
    EXPECT_EQ(sounds().size(), before);
    mp->Play();
    EXPECT_EQ(sounds()[before].clip, "music/chase");
    EXPECT_EQ(sounds()[before].group, "Music");
    mp->ChangeMusic(Clip("music/level"));  // playing: switches at once
    EXPECT_EQ(sounds().back().clip, "music/level");
    mp->Stop();
    EXPECT_FALSE(mp->isPlaying(MusicChannel::Both));
}

TEST_F(MusicPlayerTest, TheFirstPlayerSurvivesSceneLoadsAndLaterOnesHandOver) {
    MusicPlayer* mp = Load();
    mp->Mute(0.5f);
    Seconds(1.f);
    LoadSceneText(R"(
scene: Chase
objects:
  - name: Music
    components:
      - MusicPlayer: {music: music/chase, ambient: ambient/hum, musicVolume: 0.6, ambientVolume: 0.5}
)");
    Frames(1);
    EXPECT_EQ(MusicPlayer::instance(), mp);
    int players = 0;
    rt().ForEachObject([&](engine::SceneObject& o) { players += o.GetComponent<MusicPlayer>() != nullptr; });
    EXPECT_EQ(players, 1);
    EXPECT_EQ(mp->music->name, "music/chase");
    EXPECT_TRUE(mp->isPlaying(MusicChannel::Music));
    EXPECT_FLOAT_EQ(mp->volumeOf(MusicChannel::Music), 0.6f);  // the new scene's music starts audible
    EXPECT_EQ(sounds().back().clip, "ambient/hum");

    // A scene without a player keeps the music going.
    size_t before = sounds().size();
    LoadSceneText("scene: Quiet\nobjects: []\n");
    EXPECT_EQ(MusicPlayer::instance(), mp);
    EXPECT_TRUE(mp->isPlaying(MusicChannel::Music));
    EXPECT_EQ(sounds().size(), before);
}

// Through SDL's dummy driver (SDL_AUDIODRIVER=dummy), whose thread calls the mixer in real time.
class AudioDeviceTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        audio = rt().GetSystem<AudioSystem>();
        if (!audio->OpenDevice()) GTEST_SKIP() << "no audio device";
    }
    /// Runs frames (which top up the streams) until the callback mixed `frames` more frames.
    bool MixAtLeast(uint64_t frames) {
        const uint64_t until = audio->output().framesMixed() + frames;
        for (int i = 0; i < 300 && audio->output().framesMixed() < until; ++i) {
            Frames(1);
            SDL_Delay(10);
        }
        return audio->output().framesMixed() >= until;
    }
    /// The loudest sample of what is mixed from now on (one callback in flight is let go first).
    int PeakFromNow() {
        EXPECT_TRUE(MixAtLeast(2048));
        audio->output().TakePeak();
        EXPECT_TRUE(MixAtLeast(2048));
        return audio->output().TakePeak();
    }
    AudioSystem* audio = nullptr;
};

TEST_F(AudioDeviceTest, StreamsAndClipsAreMixedAtTheirGainsAndTheDevicePausesWhole) {
    // Eight seconds of a constant at the output's own format: streamed, as the music is.
    gctest::WriteWav(root.dir() / "music/steady.wav", std::vector<int16_t>(size_t{2} * 44100 * 8, 8000), 2, 44100);
    gctest::WriteWav(root.dir() / "sfx/click.wav", std::vector<int16_t>(2205, 6000), 1, 44100);
    auto steady = Clip("music/steady");
    ASSERT_TRUE(steady->streamed());
    AudioSource* music = MakeSource("Music");
    music->clip = steady;
    music->loop = true;
    music->volume = 0.5f;
    music->outputGroup = "Music";
    music->Play();
    EXPECT_EQ(audio->output().streams(), 1);
    EXPECT_EQ(audio->cachedChunks(), 0u) << "a streamed clip is not held in memory";
    EXPECT_EQ(PeakFromNow(), 4000);

    music->volume = 0.25f;  // reaches the play at the end of the frame
    EXPECT_EQ(PeakFromNow(), 2000);
    AudioMixer::Main().SetFloat("MusicVolume", -80.f);
    EXPECT_EQ(PeakFromNow(), 0);

    MakeSource("Click")->PlayOneShot(Clip("sfx/click"));
    ASSERT_TRUE(MixAtLeast(4096));  // the 0.05 s click is over by then
    EXPECT_EQ(audio->output().TakePeak(), 6000);
    EXPECT_EQ(PeakFromNow(), 0);

    audio->SetPaused(true);
    const uint64_t mixed = audio->output().framesMixed();
    SDL_Delay(120);
    EXPECT_EQ(audio->output().framesMixed(), mixed) << "a paused device mixes nothing";
    audio->SetPaused(false);
    EXPECT_TRUE(MixAtLeast(1024));

    music->Stop();
    EXPECT_EQ(audio->output().streams(), 0) << "a halted stream is let go at once";
    EXPECT_EQ(audio->output().starved(), 0u) << "the ring never ran dry";
}

TEST_F(AudioDeviceTest, ClipsAreResampledOnceForEachPitch) {
    auto beep = Clip("sfx/beep");
    AudioSource* s = MakeSource();
    for (float pitch : {1.f, 1.004f, 1.2f, 1.2f}) {
        s->pitch = pitch;
        s->PlayOneShot(beep);
    }
    EXPECT_EQ(audio->cachedChunks(), 2u);  // 1 and 1.004 round to the same chunk
    EXPECT_EQ(audio->activeVoices(), 4);
    Frames(10);
    EXPECT_EQ(audio->activeVoices(), 0);
}

}  // namespace
