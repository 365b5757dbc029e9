#pragma once
// ControlBindings: the player's own keys and pad buttons laid over input.yaml's defaults, and the words
// prompts use for a control. A rebound action keeps its other keys; what changes is its first key (or
// first pad button), the one the options screen shows. A key or button another action of play already
// answers to is refused, so no press ever does two things.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSystem.h"

struct GameSettings;

struct ControlBindings {
    /// The map of play, where clashes are looked for.
    static constexpr const char* kMap = "Player";

    /// "<Keyboard>/" or "<Gamepad>/"; "" for other devices.
    static std::string_view Prefix(engine::InputDevice device);
    /// The settings key of a binding: "Jump/Keyboard".
    static std::string Key(std::string_view action, engine::InputDevice device);

    /// Lays every binding of `settings` over the input system; a bad entry is logged and skipped.
    static void Apply(engine::InputSystem& input, const GameSettings& settings);
    /// The action of play other than `except` that answers to `path` (also through Move's keys); "" when free.
    static std::string ActionUsing(const engine::InputSystem& input, const std::string& path, std::string_view except);
    /// Binds `path` to `action` for `device`, and records it in `settings`. Returns "" when done, or why not
    /// (the clash: "K is already Jump").
    static std::string Rebind(engine::InputSystem& input, GameSettings& settings, const std::string& action,
                              engine::InputDevice device, const std::string& path);
    /// Every path of an action on a device in the map of play, first (the shown one) first.
    static std::vector<std::string> PathsOf(const engine::InputSystem& input, std::string_view action,
                                            engine::InputDevice device);

    /// What the player reads for a control: "Space", "K", "Left Shift", "A button", "LB".
    static std::string DisplayName(std::string_view path);
    /// A prompt's words for an action on a device: "Space, K or C", "the A button", "the JUMP button".
    static std::string Describe(const engine::InputSystem& input, std::string_view action, engine::InputDevice device);
    /// Replaces every {Action} in `text` with Describe for that device, and every {Action:Keyboard} (or
    /// :Gamepad, :Touch) with Describe for the device named; unknown names stay as written.
    static std::string Fill(const engine::InputSystem& input, std::string_view text, engine::InputDevice device);
    /// The device prompts speak of now: the last one used; before any, touch when the touch layer shows,
    /// else the keyboard.
    static engine::InputDevice PromptDevice(const engine::InputSystem& input);
};
