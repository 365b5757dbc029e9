#pragma once
// NoteParser: the note text of a music voice. Tokens, separated by blanks:
//   c4 F#3 bb2 (a note)  r (rest)  _ (holds the previous note or rest longer)  each with an optional :STEPS
//   | (bar line, checked to fall on a bar boundary)  [ ... ]xN (repeat)  $name, $name+N, $name-N (a pattern,
//   transposed by N semitones)
#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct NoteEvent {
    int step = 0;    ///< start, in steps from the voice's start
    int length = 1;  ///< steps
    int midi = -1;   ///< MIDI note number, -1 for a rest
};

struct NoteText {
    std::string text;
    int line = 0;  ///< source line of the text's first character, for messages
};

class NoteParser {
public:
    /// `patterns` are the score's named note texts; `defaultLength` is the steps of a token without ":N".
    /// Throws SourceError naming the line of the offending token.
    static std::vector<NoteEvent> Parse(const std::string& file, const NoteText& notes,
                                        const std::map<std::string, NoteText>& patterns, int stepsPerBar,
                                        int defaultLength, int& totalSteps);
};

}  // namespace assetgen
