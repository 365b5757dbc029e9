#pragma once
// Score: a small music text (tempo, instruments, named patterns, voices of notes) rendered to a seamless
// stereo loop: notes that ring past the loop's end wrap round to its start.
#include "NoteParser.h"
#include "Tone.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Instrument {
    std::string name;
    Tone tone;
    double attack = 0.005;      ///< seconds
    double decay = 0.1;         ///< seconds from full level down to `sustain`
    double sustain = 0.7;       ///< level held while the note is down, 0..1
    double release = 0.05;      ///< seconds to silence after the note ends
    double gate = 1.0;          ///< part of each note's length that it is held down, 0..1
    double pan = 0;             ///< -1 left .. 1 right
    double echoDelay = 0;       ///< seconds between repeats; 0 = dry
    double echoFeedback = 0.3;  ///< level of each repeat relative to the one before
    double echoMix = 0.3;       ///< level of the echoes against the dry sound
};

struct ScoreVoice {
    size_t instrument = 0;  ///< index into Score::instruments
    std::vector<NoteEvent> notes;
    int steps = 0;      ///< length before it repeats to fill the loop
    int transpose = 0;  ///< semitones
    double volume = 1;
};

struct Score {
    double tempo = 120;    ///< beats per minute
    int stepsPerBeat = 4;  ///< a step is a sixteenth note by default
    int beatsPerBar = 4;
    int loopSteps = 0;
    double volume = 0.8;  ///< peak level of the finished loop
    uint64_t seed = 1;
    std::vector<Instrument> instruments;
    std::vector<ScoreVoice> voices;

    /// Throws SourceError ("file:line: reason") on any mistake.
    static Score Parse(const std::string& file, const std::string& text);
    /// Interleaved stereo samples of exactly one loop, scaled so that the loudest one is `volume`.
    std::vector<float> Render(int sampleRate) const;
    double SecondsPerStep() const { return 60.0 / (tempo * stepsPerBeat); }
    double Duration() const { return loopSteps * SecondsPerStep(); }
    /// Frames in one loop at `sampleRate`.
    size_t LoopFrames(int sampleRate) const;
};

}  // namespace assetgen
