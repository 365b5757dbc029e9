/*
 * Converts note names to MIDI numbers and those to equal-tempered frequencies.
 */
#include "Pitch.h"

#include <cctype>
#include <cmath>

namespace assetgen {

std::optional<int> Pitch::Parse(const std::string& name) {
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    const char letter = char(std::tolower(static_cast<unsigned char>(name[0])));
    if (letter < 'a' || letter > 'g') return std::nullopt;
    // Only the second character can be an accidental, so "bb2" is b lowered by one: 11 - 1 + (2 +
    // 1) * 12 = 46.
    int semitone = kSemitone[letter - 'a'];
    size_t i = 1;
    if (name.size() == 3) {
        if (name[1] == '#') ++semitone;
        else if (name[1] == 'b') --semitone;
        else return std::nullopt;
        i = 2;
    }
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    const int octave = name[i] - '0';
    return (octave + 1) * 12 + semitone;
}

// Twelve semitones double the frequency: 81 gives 880 Hz.
double Pitch::Frequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

}  // namespace assetgen
