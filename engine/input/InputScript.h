#pragma once
// Input scripts for headless runs, one event a line:
//   FRAME ACTION VALUE            120 Jump 1      121 Move 1,0
//   FRAME key NAME down|up        30 key Escape down
//   FRAME touch ID down|move|up X Y   (screen pixels)
// Blank lines and lines starting with '#' are skipped. A malformed line is refused with "file:line: ...".
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct InputEvent {
    enum class Kind { Action, Key, Touch };
    enum class Phase { Down, Move, Up };
    int frame = 0;
    Kind kind = Kind::Action;
    std::string name;  ///< action name or key name
    Vec2 value;        ///< action value (x only for buttons) or touch position in screen pixels
    bool isVector = false;
    Phase phase = Phase::Down;  ///< keys: Down/Up; touches: all three
    int touchId = 0;
};

class InputScript {
public:
    /// Parses script text; throws DataError with "file:line:column: what is wrong".
    static InputScript Parse(const std::string& text, const std::string& file);
    static InputScript Load(const std::string& path);
    /// Events in frame order (stable for equal frames).
    std::vector<InputEvent> events;
};

}  // namespace engine
