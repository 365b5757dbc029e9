#pragma once
// The on-screen hint line: SetHint shows a text for some seconds of game time, then the line clears. The
// line is cleared on every frame without time left, so text put on the label without a time vanishes on
// the next frame. A hint may name actions in braces ("Jump: {Jump}"): they read as the controls of the
// device the player uses, keys, pad buttons or the on-screen buttons, and change with it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class InputSystem;
class Text;
}  // namespace engine

class HintTextController : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;  ///< the label the hint is written on

    /// Shows `hint` for `showTime` seconds of game time, replacing any hint on show. Safe inside physics
    /// callbacks (hint areas call it from their trigger).
    void SetHint(const std::string& hint, float showTime);
    /// Seconds of game time the current hint stays on; 0 or less when the line is empty.
    float timeLeft() const { return _timeCounter; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Text* Label();
    void Write();
    void Rebound();

    float _timeCounter = 0;
    std::string _hint;
    int _device = -1;  // the device the text on show was written for
    // Hints as last filled in, kept so walking through the level's hint areas again builds no text.
    struct Filled {
        std::string hint, text;
        int device = -1;
    };
    static constexpr size_t kFilledKept = 8;
    std::vector<Filled> _filled;
    size_t _nextFilled = 0;  // the slot a new hint takes once all are used
    const std::string& FilledFor(engine::InputSystem& input, int device);
    bool _listening = false;
    bool _warned = false;
    REFLECT_TYPE(HintTextController)
};
