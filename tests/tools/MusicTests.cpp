// Music: note text (patterns, repeats, holds, bar checks), loop length and seamless wrap, refused scores.
#include "Generator.h"
#include "NoteParser.h"
#include "Score.h"
#include "SourceError.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <cmath>

namespace assetgen {
namespace {

// The 1 beside the text is the line number given to its first line, and 16 is the bar length in
// steps that '|' is checked against. The step total is dropped, so this helper suits tests where
// just the events matter.
std::vector<NoteEvent> Notes(const std::string& text, const std::map<std::string, NoteText>& patterns = {}) {
    int steps = 0;
    return NoteParser::Parse("m.yaml", {text, 1}, patterns, 16, 1, steps);
}

TEST(NoteParserTest, ExpandsPatternsRepeatsAndHolds) {
    const std::map<std::string, NoteText> patterns = {{"riff", {"a2:2 c3", 3}}};
    int steps = 0;
    const auto events = NoteParser::Parse("m.yaml", {"[ $riff $riff+12 ]x2 r e4 _:2 |", 1}, patterns, 16, 1, steps);
    EXPECT_EQ(steps, 16);
    struct Want {
        int step, length, midi;
    };
    // The riff lasts 2 + 1 = 3 steps, so a plain copy plus one raised by 12 fills 6, and x2 fills
    // 12. The rest then sits at step 12 as midi -1, and e4 at 13 grows from 1 to 3 steps because
    // '_:2' lengthens the note before it instead of adding an event. That ends at 16, where the
    // bar check holds.
    const Want want[] = {{0, 2, 45}, {2, 1, 48}, {3, 2, 57},  {5, 1, 60},  {6, 2, 45},
                         {8, 1, 48}, {9, 2, 57}, {11, 1, 60}, {12, 1, -1}, {13, 3, 64}};
    // Fatal, because the loop below indexes want by the number of events.
    ASSERT_EQ(events.size(), std::size(want));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].step, want[i].step) << i;
        EXPECT_EQ(events[i].length, want[i].length) << i;
        EXPECT_EQ(events[i].midi, want[i].midi) << i;
    }
}

TEST(NoteParserTest, NoteNamesCoverSharpsFlatsAndOctaves) {
    const auto events = Notes("c4 C#4 db4 bb3 b3 a4 c0 g9");
    // Octaves turn at c, with midi = 12 * (octave + 1) + semitone: c0 is 12, a4 is 60 + 9 = 69,
    // and g9 is 120 + 7 = 127, the top of the MIDI range. Flats stay in the named octave, so bb3
    // is one below b3.
    const int want[] = {60, 61, 61, 58, 59, 69, 12, 127};
    ASSERT_EQ(events.size(), std::size(want));
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].midi, want[i]) << i;
}

struct BadNotes {
    const char* what;
    const char* text;
    int line;
    const char* reason;
};

class NoteErrorTest : public testing::TestWithParam<BadNotes> {};

TEST_P(NoteErrorTest, NamesTheTokensLine) {
    const BadNotes& c = GetParam();
    const std::map<std::string, NoteText> patterns = {{"loop", {"c4 $loop", 40}}, {"p", {"c4 h4", 50}}};
    int steps = 0;
    try {
        NoteParser::Parse("m.yaml", {c.text, 10}, patterns, 16, 1, steps);
        FAIL() << c.what << ": accepted";
    } catch (const SourceError& e) {
        EXPECT_EQ(e.line(), c.line) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Refused, NoteErrorTest,
                         testing::Values(BadNotes{"bad note", "c4\nc4 x9", 11, "'x9' is not a note"},
                                         BadNotes{"bar off beat", "c4:16 |\nc4:15 |", 11, "not on a bar boundary"},
                                         BadNotes{"unknown pattern", "$nope", 10, "no pattern named 'nope'"},
                                         BadNotes{"pattern loop", "$loop", 40, "nest too deep"},
                                         BadNotes{"error inside pattern", "c4 $p", 50, "'h4' is not a note"},
                                         BadNotes{"unclosed repeat", "c4\n[ c4", 11, "never closed"},
                                         BadNotes{"stray close", "c4 ]x2", 10, "without a '['"},
                                         BadNotes{"bad repeat count", "[ c4 ]x0", 10, "]xN"},
                                         BadNotes{"runaway repeat", "[ [ c4:1024 ]x256 ]x256", 10, "longer than"},
                                         BadNotes{"hold first", "_:2 c4", 10, "no note before it"},
                                         BadNotes{"bad length", "c4:0", 10, "1..1024"},
                                         BadNotes{"transposed away", "$p+80", 10, "-48..48"}),
                         [](const testing::TestParamInfo<BadNotes>& info) {
                             std::string name = info.param.what;
                             // GoogleTest names may hold only letters, digits and underscores, so
                             // "bad note" becomes bad_note. The cast matters because isalnum is
                             // undefined for negative char values.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// No bar count is given, so the loop comes from the voices: 16 + 16 = 32 steps for the first and 8
// + 1 + 7 = 16 for the second, which fits twice.
const char* const kTwoBars = R"(
tempo: 120
instruments:
  beep: {wave: sine, envelope: {attack: 0.001, decay: 0.01, sustain: 1, release: 0.01}}
  tick: {wave: square, envelope: {attack: 0.001, decay: 0.01, sustain: 1, release: 0.01}}
voices:
  - {instrument: beep, notes: "a4:16 | r:16 |"}
  - {instrument: tick, notes: "r:8 c5:1 r:7"}
)";

TEST(ScoreTest, LoopLastsItsLongestVoiceAndShortVoicesRepeat) {
    const Score score = Score::Parse("m.yaml", kTwoBars);
    EXPECT_EQ(score.loopSteps, 32);
    EXPECT_DOUBLE_EQ(score.Duration(), 4.0);  // 32 sixteenths at 120 bpm
    const auto files = Generator::BuildMusic("music/two.yaml", kTwoBars);
    WavInfo wav;
    std::string error;
    ASSERT_TRUE(Wav::Decode(files[0].bytes, wav, error)) << error;
    EXPECT_EQ(files[0].name, "two.wav");
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 44100);
    // A frame holds both channels and counts once: 4 s * 44100 = 176400.
    EXPECT_EQ(wav.frames, 176400u);
    // The one-bar tick voice plays again in bar two, where the long voice rests.
    auto loudness = [&](double from, double to) {
        int peak = 0;
        // Samples are interleaved, two per frame, so 2 * f reads the first channel alone.
        for (size_t f = size_t(from * 44100); f < size_t(to * 44100); ++f)
            peak = std::max(peak, std::abs(int(wav.samples[2 * f])));
        return peak;
    };
    // The tick falls on step 8, at 1.0 s; its repeat 16 steps later starts at 3.0 s. The quiet
    // window checked next lies after the long note ends at 2.0 s and before that repeat.
    EXPECT_GT(loudness(3.0, 3.1), 3000);
    EXPECT_LT(loudness(2.2, 2.9), 50);
}

TEST(ScoreTest, TailsPastTheEndWrapToTheStart) {
    const Score score = Score::Parse("m.yaml", R"(
tempo: 120
instruments:
  pad: {wave: sine, envelope: {attack: 0.001, decay: 0.01, sustain: 1, release: 0.4}}
voices:
  - {instrument: pad, notes: "r:15 a4:1"}
)");
    const std::vector<float> s = score.Render(44100);
    // Sixteen steps of 0.125 s make 2 s, or 88200 frames of two samples, so the 0.4 s release adds
    // nothing to the length.
    ASSERT_EQ(s.size(), 2u * 88200);
    float start = 0;
    // The voice opens with 15 steps of rest, so sound in this first 0.1 s can come only from the
    // note that ended with the loop.
    for (size_t f = 0; f < 4410; ++f) start = std::max(start, std::abs(s[2 * f]));
    EXPECT_GT(start, 0.1f);  // the release of the last note rings at the loop's start
    // No jump where the loop joins.
    EXPECT_LT(std::abs(s[0] - s[s.size() - 2]), 0.07f);
}

TEST(ScoreTest, EchoRepeatsOnlyItsOwnVoice) {
    // At tempo 60 a sixteenth lasts 0.25 s: the dry note sounds from 0 to 0.25 s and the wet one
    // from 2.0 to 2.25 s. A leaked echo of the dry note would fall at 1.0 to 1.25 s, where both
    // voices are at rest.
    const Score score = Score::Parse("m.yaml", R"(
tempo: 60
bars: 1
instruments:
  dry: {wave: sine, envelope: {attack: 0.001, decay: 0.01, sustain: 1, release: 0.01}}
  wet: {wave: sine, envelope: {attack: 0.001, decay: 0.01, sustain: 1, release: 0.01}, echo: {delay: 1, feedback: 0, mix: 0.5}}
voices:
  - {instrument: dry, notes: "c5:1 r:15"}
  - {instrument: wet, notes: "r:8 c5:1 r:7"}
)");
    const std::vector<float> s = score.Render(44100);
    auto peak = [&](double from, double to) {
        float p = 0;
        for (size_t f = size_t(from * 44100); f < size_t(to * 44100); ++f) p = std::max(p, std::abs(s[2 * f]));
        return p;
    };
    EXPECT_LT(peak(1.02, 1.2), 0.01f);  // the dry note has no echo a second later
    EXPECT_GT(peak(3.0, 3.2), 0.3f);    // the wet note's echo, a second after it
}

TEST(ScoreTest, RefusesVoicesThatDoNotFitTheLoop) {
    const char* text = R"(
instruments:
  a: {wave: sine}
voices:
  - {instrument: a, notes: "c4:16"}
  - {instrument: a, notes: "c4:12"}
)";
    try {
        Score::Parse("music/bad.yaml", text);
        FAIL();
    } catch (const SourceError& e) {
        EXPECT_EQ(e.line(), 6);
        EXPECT_NE(std::string(e.what()).find("does not divide the loop of 16"), std::string::npos) << e.what();
    }
}

TEST(ScoreTest, BlockNoteTextReportsTheLineInsideIt) {
    const char* text =
        "instruments:\n  a: {wave: sine}\nvoices:\n  - instrument: a\n    notes: |\n      c4 d4\n      e4 q4\n";
    try {
        Score::Parse("music/bad.yaml", text);
        FAIL();
    } catch (const SourceError& e) {
        EXPECT_EQ(e.line(), 7) << e.what();
    }
}

TEST(ScoreTest, RefusesUnknownInstrumentAndMissingParts) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"instruments:\n  a: {wave: sine}\nvoices:\n  - {instrument: b, notes: c4}\n", 4, "no instrument named 'b'"},
        {"voices:\n  - {instrument: a, notes: c4}\n", 1, "'instruments' must map"},
        {"instruments:\n  a: {wave: sine}\n", 1, "'voices' must be a list"},
        {"instruments:\n  a: {wave: sine, echo: {delay: 9}}\nvoices: []\n", 2, "outside 0 .. 4"},
        {"tempo: 1000\n", 1, "outside 20 .. 400"},
    };
    for (const Case& c : cases) {
        try {
            Score::Parse("music/bad.yaml", c.text);
            // Non-fatal, so the remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const SourceError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace assetgen
