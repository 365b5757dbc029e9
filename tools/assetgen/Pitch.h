#pragma once
// Pitch: note names ("c4", "F#3", "bb2"; c4 is middle C, a4 is 440 Hz) as MIDI numbers and frequencies.
#include <optional>
#include <string>

namespace assetgen {

class Pitch {
public:
    /// The MIDI number of a note name (c4 = 60), or nothing when `name` is not one. Octaves run 0..9.
    static std::optional<int> Parse(const std::string& name);
    /// Frequency in Hz of a MIDI number, which may carry a fraction (a4 = 69 = 440 Hz).
    static double Frequency(double midi);
};

}  // namespace assetgen
