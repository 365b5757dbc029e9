/*
 * Turns note text into a flat list of timed events. Parse hands the text to an Expander, whose Run
 * splits it into tokens and calls itself for each pattern reference. Nested runs share one event
 * list and one step position, so a pattern continues exactly where its caller stands, while open
 * brackets belong to the run that met them. Errors are thrown as SourceError with the token's
 * line, which ends the parse without a partial result.
 */
#include "NoteParser.h"

#include "Pitch.h"
#include "SourceError.h"

#include <charconv>

namespace assetgen {

namespace {

constexpr int kMaxDepth = 8;
// Also bounds the number of events, since each note or rest takes at least one step.
constexpr int kMaxSteps = 1 << 16;

struct Token {
    std::string text;
    int line;
};

// Splits at blanks and commas and gives each token the line it starts on, counted from the line of
// the text itself.
std::vector<Token> Tokenize(const NoteText& notes) {
    std::vector<Token> tokens;
    int line = notes.line;
    std::string current;
    int currentLine = line;
    // The added newline flushes a last token that has nothing after it.
    for (char c : notes.text + "\n") {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',') {
            if (!current.empty()) tokens.push_back({current, currentLine});
            current.clear();
            if (c == '\n') ++line;
            continue;
        }
        if (current.empty()) currentLine = line;
        current += c;
    }
    return tokens;
}

// The whole string must be a number: "4x" and an empty string fail. from_chars accepts a leading
// minus but no plus.
bool ParseCount(const std::string& s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

class Expander {
public:
    Expander(const std::string& file, const std::map<std::string, NoteText>& patterns, int stepsPerBar,
             int defaultLength)
        : file_(file), patterns_(patterns), stepsPerBar_(stepsPerBar), defaultLength_(defaultLength) {}

    // `transpose` adds up through nested patterns, so $a+12 inside a pattern called with -5 shifts
    // by 7. `depth` is 0 for the voice's own text.
    void Run(const NoteText& notes, int transpose, int depth) {
        struct Group {
            size_t firstEvent;
            int startStep;
            int line;
        };
        std::vector<Group> groups;
        for (const Token& token : Tokenize(notes)) {
            const std::string& t = token.text;
            if (t == "|") {
                // The position counts from the start of the voice, so a bar line inside a pattern
                // is checked against the place where the pattern is used.
                if (position_ % stepsPerBar_ != 0)
                    Fail(token, "bar line at step " + std::to_string(position_) +
                                    ", which is not on a bar boundary (a bar is " + std::to_string(stepsPerBar_) +
                                    " steps)");
            } else if (t == "[") {
                groups.push_back({events_.size(), position_, token.line});
            } else if (t[0] == ']') {
                int count = 0;
                if (t.size() < 3 || t[1] != 'x' || !ParseCount(t.substr(2), count) || count < 1 || count > 256)
                    Fail(token, "a repeat closes with ]xN, N from 1 to 256, not '" + t + "'");
                if (groups.empty()) Fail(token, "']' without a '[' before it");
                const Group g = groups.back();
                groups.pop_back();
                const size_t end = events_.size();
                const int length = position_ - g.startStep;
                // Checked before copying, so a runaway repeat fails instead of filling memory.
                Advance(token, (long long)length * (count - 1));
                // The first pass is already in events_, so count - 1 copies follow. For "[ c4 d4
                // ]x3" with one-step notes, length is 2 and the copies are shifted by 2 and 4
                // steps.
                for (int r = 1; r < count; ++r)
                    for (size_t e = g.firstEvent; e < end; ++e) {
                        NoteEvent copy = events_[e];
                        copy.step += length * r;
                        events_.push_back(copy);
                    }
            } else if (t[0] == '$') {
                std::string name = t.substr(1);
                int shift = 0;
                const size_t sign = name.find_first_of("+-");
                if (sign != std::string::npos) {
                    // Skips a plus, which ParseCount would refuse, but keeps a minus so the number
                    // comes out negative.
                    if (!ParseCount(name.substr(sign + (name[sign] == '+' ? 1 : 0)), shift) || shift < -48 ||
                        shift > 48)
                        Fail(token, "'" + t + "' needs a whole transposition in -48..48 after its name");
                    name = name.substr(0, sign);
                }
                const auto it = patterns_.find(name);
                if (it == patterns_.end()) Fail(token, "no pattern named '" + name + "'");
                // Stops patterns that call each other in a circle, which might never add a step
                // and so never reach the length limit.
                if (depth >= kMaxDepth) Fail(token, "patterns nest too deep (do they name each other in a loop?)");
                Run(it->second, transpose + shift, depth + 1);
            } else {
                Note(token, transpose);
            }
        }
        // Groups are local to this run, so a bracket opened in a pattern must close in that same
        // pattern.
        if (!groups.empty()) {
            const Group& g = groups.back();
            throw SourceError(file_, g.line, "'[' is never closed with ]xN");
        }
    }

    std::vector<NoteEvent> events_;
    int position_ = 0;

private:
    [[noreturn]] void Fail(const Token& token, const std::string& message) const {
        throw SourceError(file_, token.line, message);
    }

    // The sum is made in 64 bits and checked before it is narrowed, so position_ never passes
    // kMaxSteps.
    void Advance(const Token& token, long long steps) {
        if (position_ + steps > kMaxSteps)
            Fail(token, "the voice is longer than " + std::to_string(kMaxSteps) + " steps");
        position_ += int(steps);
    }

    void Note(const Token& token, int transpose) {
        std::string name = token.text;
        int length = defaultLength_;
        const size_t colon = name.find(':');
        if (colon != std::string::npos) {
            if (!ParseCount(name.substr(colon + 1), length) || length < 1 || length > 1024)
                Fail(token, "'" + token.text + "': the length after ':' must be 1..1024 steps");
            name = name.substr(0, colon);
        }
        // A hold lengthens the last event instead of adding one: "c4:2 _:3" gives a single note of
        // 5 steps.
        if (name == "_") {
            if (events_.empty()) Fail(token, "'_' has no note before it to hold");
            events_.back().length += length;
        } else if (name == "r") {
            events_.push_back({position_, length, -1});
        } else {
            const auto midi = Pitch::Parse(name);
            if (!midi) Fail(token, "'" + token.text + "' is not a note (like c4, F#3, bb2), r, _, |, [ or ]xN");
            // The range is checked after the pattern shifts are added, so a valid name can still
            // fail where it is used.
            const int shifted = *midi + transpose;
            if (shifted < 0 || shifted > 127) Fail(token, "'" + token.text + "' is transposed out of range");
            events_.push_back({position_, length, shifted});
        }
        Advance(token, length);
    }

    const std::string& file_;
    const std::map<std::string, NoteText>& patterns_;
    int stepsPerBar_;
    int defaultLength_;
};

}  // namespace

std::vector<NoteEvent> NoteParser::Parse(const std::string& file, const NoteText& notes,
                                         const std::map<std::string, NoteText>& patterns, int stepsPerBar,
                                         int defaultLength, int& totalSteps) {
    Expander expander(file, patterns, stepsPerBar, defaultLength);
    expander.Run(notes, 0, 0);
    totalSteps = expander.position_;
    // The list is a member, so it needs an explicit move to leave the expander without a copy.
    return std::move(expander.events_);
}

}  // namespace assetgen
