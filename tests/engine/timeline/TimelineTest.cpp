/*
 * Plays short timelines on a small scene and checks which cues fire, in what order, and how a run
 * ends. Signal cues call an operation on CueProbe, which writes to one log shared by all probes;
 * probes that watch also log their object turning on and off. The fixture clears that log, puts a
 * sound file in place and loads the scene before a test starts a player, and it counts the
 * player's stopped events. Time moves either in ordinary frames or in one long step given straight
 * to the timeline system. The last group feeds in faulty timeline text and checks the position and
 * message of the refusal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "engine/animation/AnimationController.h"
#include "engine/data/DataError.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineSystem.h"
#include "support/EngineFixture.h"

namespace tltest {

// Static because the probes are created by the scene loader and have no link to the test that
// reads them. It outlives each test, so the fixture has to empty it.
std::vector<std::string>& CueLog() {
    static std::vector<std::string> log;
    return log;
}

/// Writes what reaches it into CueLog: notes by name, and its object turning on and off when `watch` is set.
class CueProbe : public engine::Behaviour {
public:
    // Off by default, so that Director and Actor do not add their own switching to the log.
    bool watch = false;
    void Note(const std::string& what) { CueLog().push_back(what); }
    void OnEnable() override {
        if (watch) CueLog().push_back(sceneObject().name + " on");
    }
    void OnDisable() override {
        if (watch) CueLog().push_back(sceneObject().name + " off");
    }
    REFLECT_TYPE(CueProbe)
};
// Registration lets scene text name CueProbe as a component. The reflected names are what a scene
// may set and a signal cue may call, so renaming "Note" here breaks the timelines below.
REGISTER_COMPONENT(CueProbe)
void CueProbe::Reflect(engine::TypeBuilder<CueProbe>& t) {
    t.Field("watch", &CueProbe::watch);
    t.Operation("Note", &CueProbe::Note);
}

}  // namespace tltest

namespace {

using engine::Timeline;
using engine::TimelinePlayer;
using tltest::CueLog;
using Log = std::vector<std::string>;

// A temp asset root with sfx/tl_beep.wav: eight silent samples are enough for a one-shot to be recorded.
class TempClip {
public:
    TempClip() {
        // The process id keeps test programs running side by side out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("gc_tl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "sfx");
        FILE* f = std::fopen((root_ / "sfx/tl_beep.wav").c_str(), "wb");
        auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
        auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
        std::fwrite("RIFF", 1, 4, f);
        // The size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus 16
        // of samples, 8 samples of 2 bytes each. Changing the sample count means changing this and
        // the data size below.
        u32(36 + 16);
        std::fwrite("WAVEfmt ", 1, 8, f);
        u32(16);
        u16(1);
        u16(1);
        // 8000 samples a second in one channel of 2 bytes each give the 16000 bytes a second that
        // follow.
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        std::fwrite("data", 1, 4, f);
        u32(16);
        for (int i = 0; i < 8; ++i) u16(0);
        std::fclose(f);
        // The engine's own folders stay in the list beside the temporary one, as the tests also
        // use assets that are not written here.
        engine::Assets::SetRoots({root_.string(), engine::Assets::GeneratedFolder(), engine::Assets::SourceFolder()});
    }
    // The roots are reset first, so none of them names a folder that is gone. The error code keeps
    // a failed removal from throwing out of the destructor.
    ~TempClip() {
        engine::Assets::SetRoots(engine::Assets::DefaultRoots());
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

private:
    std::filesystem::path root_;
};

// Banner starts inactive and watches, so a timeline that turns it on leaves a trace in the log.
// playOnAwake is off so that each test decides when the run begins.
const char* kScene = R"(
objects:
  - name: Director
    components:
      - TimelinePlayer: {playOnAwake: false}
      - CueProbe: {}
      - AudioSource: {playOnAwake: false}
    children:
      - name: Banner
        active: false
        components: [{CueProbe: {watch: true}}]
  - name: Actor
    components:
      - CueProbe: {}
      - AnimationController: {graph: anim/sample}
)";

// The signal keys stand out of order, 1 before 0, to show that firing goes by time and not by
// place in the text. Banner is found below the player's object, an empty target is that object
// itself, and the two forms with Actor reach an object outside it.
const char* kCutScene = R"(
duration: 2
tracks:
  - {type: activation, target: Banner, ranges: [[0.5, 1.5]]}
  - {type: signal, target: "", keys: [{at: 1, operation: Note, arg: one}, {at: 0, operation: Note, arg: zero}]}
  - {type: signal, target: "@Actor", keys: [{at: 0.5, component: CueProbe, operation: Note, arg: actor}]}
  - {type: animation, target: /Actor, keys: [{at: 1.5, state: Run}]}
  - {type: audio, target: "", keys: [{at: 2, clip: sfx/tl_beep, volume: 0.5}]}
)";

class TimelineTest : public gctest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        CueLog().clear();
        // The sound must exist before a test parses its timeline, because a clip that cannot be
        // found is refused while reading.
        clip = std::make_unique<TempClip>();
        LoadSceneText(kScene);
        player = Get<TimelinePlayer>("Director");
        ASSERT_NE(player, nullptr);
        player->stopped.Subscribe([this] { ++stops; });
    }
    // The base teardown runs while the sound's folder and roots are still there; the clip goes
    // last.
    void TearDown() override {
        EngineFixture::TearDown();
        clip.reset();
    }
    // Gives the whole time to the timeline system as one step, so several cues fall due in a
    // single update.
    void Long(float seconds) { rt().GetSystem<engine::TimelineSystem>()->Advance(seconds); }

    std::unique_ptr<TempClip> clip;
    TimelinePlayer* player = nullptr;
    int stops = 0;
};

TEST_F(TimelineTest, CuesFireInTimeOrderAcrossOneLongFrame) {
    player->Play(Timeline::FromText(kCutScene));
    EXPECT_EQ(CueLog(), Log{"zero"}) << "a cue at 0 fires inside Play";
    EXPECT_TRUE(player->isPlaying());
    // From 0 the step passes 0.5, 1, 1.5 and 2. Banner and actor share 0.5 and come out in the
    // order of their kinds. The half second beyond the end is dropped, so the time reads 2.
    Long(2.5f);
    // At equal times an activation comes before a call; ends come before starts.
    EXPECT_EQ(CueLog(), (Log{"zero", "Banner on", "actor", "one", "Banner off"}));
    EXPECT_TRUE(Get<engine::AnimationController>("Actor")->GetCurrentStateInfo(0).IsName("Run"));
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].clip, "sfx/tl_beep");
    EXPECT_FLOAT_EQ(sounds()[0].volume, 0.5f);
    EXPECT_EQ(player->state(), engine::PlayState::Stopped);
    EXPECT_FLOAT_EQ(player->time(), 2.f);
    EXPECT_EQ(stops, 1);
    // A run that has ended ignores more time and does not report its stop again.
    Long(1.f);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(Errors().empty());
}

// After 29 frames the time is 0.483, just short of Banner's start at 0.5. A time scale of 0
// freezes playback however many frames run.
TEST_F(TimelineTest, PlaysByScaledGameTimeFrameByFrame) {
    player->Play(Timeline::FromText(kCutScene));
    Frames(29);
    EXPECT_FALSE(Find("Director/Banner")->activeSelf());
    Frames(1);  // 30 frames of 1/60 s: 0.5 s
    EXPECT_TRUE(Find("Director/Banner")->activeSelf());
    engine::Time::SetTimeScale(0);
    Frames(100);
    EXPECT_NEAR(player->time(), 0.5f, 1e-4);
    engine::Time::SetTimeScale(1);
    // 90 frames cover the 1.5 seconds left; one more allows for rounding in the summed frame
    // times.
    Frames(91);
    EXPECT_EQ(stops, 1);
}

// Banner was inactive before Play, so reverting turns it off at 1, ahead of its range's end at 2.
// The second Stop finds nothing running and raises no event, and the cue at 2.5 stays silent
// although more time is given.
TEST_F(TimelineTest, StopEndsPlaybackWhereItIsAndAppliesTheAfterState) {
    player->Play(Timeline::FromText(R"(
duration: 3
tracks:
  - {type: activation, target: Banner, ranges: [[0, 2]], after: revert}
  - {type: signal, keys: [{at: 2.5, operation: Note, arg: late}]}
)"));
    EXPECT_TRUE(Find("Director/Banner")->activeSelf());
    Long(1.f);
    player->Stop();
    player->Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(player->state(), engine::PlayState::Stopped);
    EXPECT_FLOAT_EQ(player->time(), 1.f);
    EXPECT_FALSE(Find("Director/Banner")->activeSelf()) << "reverted to before playback";
    Long(3.f);
    EXPECT_EQ(CueLog(), (Log{"Banner on", "Banner off"}));
}

TEST_F(TimelineTest, PlayOnAwakePlaysWhenTheObjectTurnsOn) {
    // This scene replaces the one from SetUp, so the fixture's player must not be used in this
    // test. playOnAwake is not given, which leaves it on.
    LoadSceneText(R"(
objects:
  - name: Cut
    active: false
    components:
      - CueProbe: {}
      - TimelinePlayer: {timeline: anim/sample_cut}
)");
    auto* p = Get<TimelinePlayer>("Cut");
    ASSERT_TRUE(p->timeline);
    EXPECT_FALSE(p->isPlaying());
    Find("Cut")->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(CueLog(), Log{"start"});
    Find("Cut")->SetActive(false);
    EXPECT_FALSE(p->isPlaying()) << "turning the player off stops it";
}

// 2.25 seconds are two full laps and a quarter: "half" at 0.5 and 1.5, "zero" again at 1 and 2,
// after the first one fired by Play.
TEST_F(TimelineTest, LoopStartsOverAndHoldStaysAtTheEnd) {
    auto tl = Timeline::FromText(R"(
duration: 1
tracks:
  - {type: signal, keys: [{at: 0, operation: Note, arg: zero}, {at: 0.5, operation: Note, arg: half}]}
)");
    player->wrap = engine::TimelineWrap::Loop;
    player->Play(tl);
    Long(2.25f);
    EXPECT_EQ(CueLog(), (Log{"zero", "half", "zero", "half", "zero"}));
    EXPECT_NEAR(player->time(), 0.25f, 1e-5);
    EXPECT_TRUE(player->isPlaying());
    // Changing wrap takes effect in the run already going. Held at the end, the player still
    // counts as playing and raises no stop.
    player->wrap = engine::TimelineWrap::Hold;
    Long(5.f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->time(), 1.f);
    EXPECT_EQ(stops, 0);
}

// Stop is called from inside the step that is firing cues. The cue at 1 was due in that same 2
// second step and must be dropped.
TEST_F(TimelineTest, ACueThatStopsOrRestartsThePlayerEndsTheOldRun) {
    player->Play(Timeline::FromText(R"(
duration: 2
tracks:
  - {type: signal, keys: [{at: 0.5, component: TimelinePlayer, operation: Stop}, {at: 1, operation: Note, arg: never}]}
)"));
    Long(2.f);
    EXPECT_TRUE(CueLog().empty());
    EXPECT_EQ(stops, 1);
    // Playing again restarts from 0 without a stop for the run it cuts off.
    auto tl =
        Timeline::FromText("duration: 1\ntracks: [{type: signal, keys: [{at: 0.25, operation: Note, arg: a}]}]\n");
    player->Play(tl);
    Long(0.5f);
    // Play without a timeline runs the current one again. It is halfway at 0.5, and the cue at
    // 0.25 fires a second time after the restart.
    player->Play();
    EXPECT_FLOAT_EQ(player->time(), 0.f);
    Long(0.5f);
    EXPECT_EQ(CueLog(), (Log{"a", "a"}));
    EXPECT_EQ(stops, 1);
}

// Each bad track costs only a warning, and the good cue after them still fires. A key that names
// no component is checked for a receiver when it fires, not when the text is read.
TEST_F(TimelineTest, MissingTargetsAndReceiversAreSkippedWithAWarning) {
    player->Play(Timeline::FromText(R"(
duration: 1
tracks:
  - {type: activation, target: Nowhere, ranges: [[0, 1]]}
  - {type: signal, target: Banner, keys: [{at: 0.1, operation: Unheard}]}
  - {type: animation, target: Banner, keys: [{at: 0.2, state: Run}]}
  - {type: signal, keys: [{at: 0.3, operation: Note, arg: still}]}
)"));
    Long(1.f);
    EXPECT_EQ(CueLog(), Log{"still"});
    EXPECT_TRUE(Logged("finds no object 'Nowhere'", engine::LogLevel::Warning));
    EXPECT_TRUE(Logged("has nothing that takes 'Unheard'", engine::LogLevel::Warning));
    EXPECT_TRUE(Logged("has no AnimationController", engine::LogLevel::Warning));
    EXPECT_TRUE(Errors().empty());
}

// The position is "line:column", both counted from 1 in the YAML text.
struct BadTimeline {
    const char* yaml;
    const char* where;
    const char* message;
};
class TimelineErrors : public ::testing::TestWithParam<BadTimeline> {};

TEST_P(TimelineErrors, AreRefusedWithTheirPosition) {
    const BadTimeline& c = GetParam();
    // Stays in place if the text is accepted, so the checks below fail with a readable reason.
    std::string err = "(no error)";
    try {
        Timeline::FromText(c.yaml, "t.yaml");
    } catch (const engine::DataError& e) {
        err = e.what();
    }
    // Searching backwards from index 0 can only match at the very start, which makes this a
    // "begins with" test.
    EXPECT_EQ(err.rfind(std::string("t.yaml:") + c.where + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
}

// The column is that of the faulty value: in "duration: 0" the number is the 11th character. For
// overlapping ranges it is the second one, at 48, which starts at 0.5 before the first ends at
// 0.6. Something missing is reported where its container begins. The keys that name CueProbe have
// operation and argument checked against what it registered, already while reading.
INSTANTIATE_TEST_SUITE_P(
    Timeline, TimelineErrors,
    ::testing::Values(
        BadTimeline{"duration: 0\n", "1:11", "above 0 seconds"}, BadTimeline{"tracks: []\n", "1:1", "needs 'duration'"},
        BadTimeline{"duration: 1\ntracks: [{type: dance}]\n", "2:17", "unknown track type"},
        BadTimeline{"duration: 1\ntracks: [{type: activation, ranges: [[0.5, 0.2]]}]\n", "2:38",
                    "ends after it starts"},
        BadTimeline{"duration: 1\ntracks: [{type: activation, ranges: [[0, 0.6], [0.5, 1]]}]\n", "2:48",
                    "without overlapping"},
        BadTimeline{"duration: 1\ntracks: [{type: signal, keys: [{at: 2, operation: X}]}]\n", "2:37",
                    "time outside the timeline"},
        BadTimeline{"duration: 1\ntracks: [{type: signal, keys: [{at: 0, component: CueProbe, operation: Dance}]}]\n",
                    "2:72", "CueProbe has no operation 'Dance'"},
        BadTimeline{
            "duration: 1\ntracks: [{type: signal, keys: [{at: 0, component: CueProbe, operation: Note, arg: [1]}]}]\n",
            "2:83", "expected a text"},
        BadTimeline{"duration: 1\ntracks: [{type: audio, keys: [{at: 0, clip: sfx/none}]}]\n", "2:45",
                    "missing audio clip 'sfx/none'"},
        BadTimeline{"duration: 1\ntracks: [{type: animation, keys: [{at: 0}]}]\n", "2:35", "needs 'state'"},
        BadTimeline{"duration: 1\ntracks: [{type: activation, keys: []}]\n", "2:35", "ranges, not keys"}));

}  // namespace
