#pragma once
// Input scripts for headless runs, one event a line:
//   FRAME ACTION VALUE            120 Jump 1      121 Move 1,0
//   FRAME key NAME down|up        30 key Escape down
//   FRAME touch ID down|move|up X Y   (screen pixels)
//   FRAME quit                    ends the run after that frame
//   scene NAME                    starts a section: the frames after it count from the first frame of the
//                                 next load of scene NAME (1 is that frame, as for a run), so each scene's part of a
//                                 long play-through can change length without shifting the parts after it
// Blank lines and lines starting with '#' are skipped. A malformed line is refused with "file:line: ...".
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct InputEvent {
    enum class Kind { Action, Key, Touch, Quit };
    enum class Phase { Down, Move, Up };
    int frame = 0;
    Kind kind = Kind::Action;
    std::string name;  ///< action name or key name
    Vec2 value;        ///< action value (x only for buttons) or touch position in screen pixels
    bool isVector = false;
    Phase phase = Phase::Down;  ///< keys: Down/Up; touches: all three
    int touchId = 0;
    int section = 0;  ///< 0: frames from the start of the run; k: from the load of sections[k - 1]
};

class InputScript {
public:
    /// Parses script text; throws DataError with "file:line:column: what is wrong".
    static InputScript Parse(const std::string& text, const std::string& file);
    static InputScript Load(const std::string& path);
    /// Events in section order, then frame order (stable for equal frames).
    std::vector<InputEvent> events;
    /// Scene names of the sections, in the order they are played.
    std::vector<std::string> sections;
};

}  // namespace engine
