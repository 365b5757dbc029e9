#pragma once
// InputActions: the action maps of assets/input.yaml. Each map names its actions; an action is a button
// (pressed above 0.5) or a vector (Move), and lists its bindings by control path:
//   "<Keyboard>/Space"   a key, by the names Keyboard::KeyFromName knows
//   "<Gamepad>/buttonSouth", "<Gamepad>/leftStick"   see Gamepad.h
//   "<Touch>/jump"       an on-screen control; the touch layer writes it with InputSystem::SetControl
//   {up: PATH, down: PATH, left: PATH, right: PATH}   four buttons making a vector (vector actions only)
// A mistake is refused as DataError "file:line:column: ...".
#include <array>
#include <string>
#include <vector>

namespace engine {

enum class ActionType { Button, Vector };

struct InputBindingData {
    std::string path;                      ///< a single control; empty for a composite
    std::array<std::string, 4> composite;  ///< up, down, left, right
    bool isComposite() const { return path.empty(); }
};

struct InputActionData {
    std::string name;
    ActionType type = ActionType::Button;
    std::vector<InputBindingData> bindings;
};

struct ActionMapData {
    std::string name;
    std::vector<InputActionData> actions;
    const InputActionData* Find(const std::string& action) const;
};

class InputActions {
public:
    /// Parses input.yaml text; throws DataError.
    static InputActions Parse(const std::string& text, const std::string& file);
    /// Reads a file; throws DataError (also when it is missing).
    static InputActions Load(const std::string& path, const std::string& displayName);
    /// assets/input.yaml from the asset roots; throws DataError when it is missing or wrong.
    static InputActions LoadDefault();
    /// Whether a control path names a control that exists (device prefix and control name).
    static bool IsValidPath(const std::string& path, std::string& error);

    std::vector<ActionMapData> maps;
    const ActionMapData* Find(const std::string& map) const;
};

}  // namespace engine
