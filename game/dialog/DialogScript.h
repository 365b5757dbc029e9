#pragma once
// A dialog script read from its text: one entry per non-empty piece between line feeds and carriage
// returns (blank lines vanish, nothing is trimmed). Entries starting with "@" (camera), "#" (typing speed)
// or "$" (timeline) are control lines and are checked here, when the script loads; a malformed one is
// reported as "FILE:LINE: what" and left out. Every other entry is a portrait name or a text line, which
// only the dialog box's portraits can tell apart.
#include <string>
#include <string_view>
#include <vector>

enum class DialogLineKind { Camera, Speed, Timeline, Words };

struct DialogLine {
    DialogLineKind kind = DialogLineKind::Words;
    std::string text;        ///< the whole entry as written
    int line = 0;            ///< 1-based line in the file
    std::string cameraName;  ///< Camera: the object carrying the virtual camera
    int priority = 0;        ///< Camera: the priority it gets
    float speed = 0;         ///< Speed: seconds after each typed character
    int timeline = 0;        ///< Timeline: index into the dialog box's timelines
};

struct DialogScript {
    static constexpr float kMaxTextSpeed = 1;  ///< seconds per character; slower reads as a hang

    std::vector<DialogLine> lines;
    std::vector<std::string> problems;  ///< "FILE:LINE: what" for every control line left out

    /// `timelineCount` is how many timelines "$" lines may name (0..count-1).
    static DialogScript Parse(std::string_view text, const std::string& file, int timelineCount);
};

namespace dialogtext {
/// A decimal number of the whole of `s` (blanks around it allowed), read the same in every locale.
bool ParseFloat(std::string_view s, float& out);
bool ParseInt(std::string_view s, int& out);
}  // namespace dialogtext
