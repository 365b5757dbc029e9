/*
 * Lays saved key and pad choices over the input system's bindings and turns bindings into words
 * for prompts. Apply and Rebind both ask ActionUsing for a clash before they set a binding. Fill
 * expands the tokens of a text through Describe, which words each binding with DisplayName. Paths
 * are plain strings such as "<Keyboard>/K", and their prefix decides which device they belong to.
 * Clashes and descriptions look only at the map named by kMap.
 */
#include "game/core/ControlBindings.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/InputActions.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameSettings.h"

using engine::InputDevice;

namespace {

constexpr std::string_view kKeyboard = "<Keyboard>/";
constexpr std::string_view kGamepad = "<Gamepad>/";

// Control names are compared whole, after the device prefix is cut off, so "dpad" does not catch
// "dpad/up". A control not listed here is shown by its raw name.
const std::pair<std::string_view, std::string_view> kPadNames[] = {
    {"buttonSouth", "A button"}, {"buttonEast", "B button"},
    {"buttonWest", "X button"},  {"buttonNorth", "Y button"},
    {"start", "Start"},          {"select", "Back"},
    {"leftShoulder", "LB"},      {"rightShoulder", "RB"},
    {"leftTrigger", "LT"},       {"rightTrigger", "RT"},
    {"leftStickPress", "L3"},    {"rightStickPress", "R3"},
    {"dpad/up", "d-pad up"},     {"dpad/down", "d-pad down"},
    {"dpad/left", "d-pad left"}, {"dpad/right", "d-pad right"},
    {"leftStick", "left stick"}, {"rightStick", "right stick"},
    {"dpad", "d-pad"},
};

// The on-screen buttons by the action they feed, as their faces read.
const std::pair<std::string_view, std::string_view> kTouchNames[] = {
    {"Jump", "the JUMP button"},     {"Attack_Zero", "the 0 button"}, {"Attack_One", "the 1 button"},
    {"Interact", "the hand button"}, {"Dash", "the DASH button"},     {"Move", "the stick"},
    {"UIStart", "the pause button"},
};

// May be null when there is no such map. ActionUsing then reports the control as free, PathsOf
// returns an empty list and Describe falls back to the action's name.
const engine::ActionMapData* PlayMap(const engine::InputSystem& input) {
    return input.actions().Find(ControlBindings::kMap);
}

std::string JoinAlternatives(const std::vector<std::string>& words) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        // With three words, the second is preceded by a comma and the third by "or"; with two,
        // only "or" is used.
        if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
        out += words[i];
    }
    return out;
}

}  // namespace

std::string_view ControlBindings::Prefix(InputDevice device) {
    switch (device) {
        case InputDevice::Keyboard: return kKeyboard;
        case InputDevice::Gamepad: return kGamepad;
        default: return {};
    }
}

// Any device but the gamepad gets the keyboard suffix. Rebind has refused other devices before it
// builds a key, and Apply splits the same form again.
std::string ControlBindings::Key(std::string_view action, InputDevice device) {
    return std::string(action) + (device == InputDevice::Gamepad ? "/Gamepad" : "/Keyboard");
}

void ControlBindings::Apply(engine::InputSystem& input, const GameSettings& settings) {
    for (const auto& [key, path] : settings.bindings) {
        // "Jump/Gamepad" splits into "Jump" and "Gamepad". Without a slash the device stays empty,
        // so the entry ends at the warning below.
        auto slash = key.rfind('/');
        std::string action = key.substr(0, slash);
        std::string device = slash == std::string::npos ? "" : key.substr(slash + 1);
        std::string_view prefix = device == "Keyboard"  ? kKeyboard
                                  : device == "Gamepad" ? kGamepad
                                                        : std::string_view{};
        if (prefix.empty()) {
            engine::Log::Warning("Settings: binding '" + key + "' names no device (Keyboard or Gamepad); skipped");
            continue;
        }
        // The check sees the bindings as they stand now, with earlier entries already laid over
        // the defaults.
        if (std::string clash = ActionUsing(input, path, action); !clash.empty()) {
            engine::Log::Warning("Settings: " + path + " for " + action + " is already " + clash + "; skipped");
            continue;
        }
        input.SetBinding(action, prefix, path);
    }
}

std::string ControlBindings::ActionUsing(const engine::InputSystem& input, const std::string& path,
                                         std::string_view except) {
    const engine::ActionMapData* map = PlayMap(input);
    if (!map) return "";
    for (const auto& a : map->actions) {
        // An action may take a control it already answers to, so its own bindings are not a clash.
        if (a.name == except) continue;
        for (const auto& b : a.bindings) {
            if (b.path == path) return a.name;
            // A composite keeps its keys in a list of its own, so a movement key would look free
            // if only `path` were compared.
            if (b.isComposite() && std::find(b.composite.begin(), b.composite.end(), path) != b.composite.end())
                return a.name;
        }
    }
    return "";
}

std::string ControlBindings::Rebind(engine::InputSystem& input, GameSettings& settings, const std::string& action,
                                    InputDevice device, const std::string& path) {
    std::string_view prefix = Prefix(device);
    // Every string starts with an empty prefix, so a device without one must be refused
    // separately.
    if (prefix.empty() || !path.starts_with(prefix)) return "That control is not on this device";
    if (std::string clash = ActionUsing(input, path, action); !clash.empty())
        return DisplayName(path) + " is already " + clash;
    if (!input.SetBinding(action, prefix, path)) return DisplayName(path) + " cannot be used for " + action;
    // Recorded only after the input system took the binding, so a refused control never reaches
    // the settings.
    settings.bindings[Key(action, device)] = path;
    return "";
}

std::vector<std::string> ControlBindings::PathsOf(const engine::InputSystem& input, std::string_view action,
                                                  InputDevice device) {
    std::vector<std::string> out;
    const engine::ActionMapData* map = PlayMap(input);
    const engine::InputActionData* a = map ? map->Find(std::string(action)) : nullptr;
    std::string_view prefix = Prefix(device);
    if (!a || prefix.empty()) return out;
    // The order of the bindings is kept. Composites are left out because they have no single path
    // to show.
    for (const auto& b : a->bindings)
        if (!b.isComposite() && b.path.starts_with(prefix)) out.push_back(b.path);
    return out;
}

std::string ControlBindings::DisplayName(std::string_view path) {
    if (path.starts_with(kGamepad)) {
        std::string_view name = path.substr(kGamepad.size());
        for (auto& [control, words] : kPadNames)
            if (control == name) return std::string(words);
        return std::string(name);
    }
    std::string_view name = path.starts_with(kKeyboard) ? path.substr(kKeyboard.size()) : path;
    // "Digit5" reads "5", and below "LeftArrow" reads "Left"; both cut words are five letters
    // long.
    if (name.starts_with("Digit")) return std::string(name.substr(5));
    if (name.ends_with("Arrow")) return std::string(name.substr(0, name.size() - 5));
    // "LeftShift" reads "Left Shift".
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // A space goes in only where a capital follows a small letter, so a run of capitals stays
        // together. The casts matter because the character tests are undefined for negative char
        // values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
            std::islower(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += name[i];
    }
    return out;
}

std::string ControlBindings::Describe(const engine::InputSystem& input, std::string_view action, InputDevice device) {
    // Touch has no path prefix, so it is answered from the table of on-screen buttons before any
    // binding is read.
    if (device == InputDevice::Touch) {
        for (auto& [a, words] : kTouchNames)
            if (a == action) return std::string(words);
        return "the " + std::string(action) + " button";
    }
    const engine::ActionMapData* map = PlayMap(input);
    const engine::InputActionData* a = map ? map->Find(std::string(action)) : nullptr;
    if (!a) return std::string(action);
    std::string_view prefix = Prefix(device);
    std::vector<std::string> words;
    for (const auto& b : a->bindings) {
        if (b.isComposite()) {
            // A composite is four keys; walking is what prompts speak of, so left and right.
            if (device == InputDevice::Keyboard && b.composite[2].starts_with(kKeyboard))
                words.push_back(DisplayName(b.composite[2]) + " and " + DisplayName(b.composite[3]));
        } else if (b.path.starts_with(prefix)) {
            words.push_back(DisplayName(b.path));
        }
    }
    // An action with nothing bound on this device is named by its own name, so a prompt never has
    // a gap. This includes a gamepad action that has only composites.
    if (words.empty()) return std::string(action);
    if (device == InputDevice::Gamepad) return "the " + JoinAlternatives(words);
    return JoinAlternatives(words);
}

// Copies plain text through and replaces tokens from left to right. In "Press {Jump} now" the
// braces are at 6 and 11, the name is the four characters from 7, and reading goes on at 12.
// Inserted words are not searched for tokens again.
std::string ControlBindings::Fill(const engine::InputSystem& input, std::string_view text, InputDevice device) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('{', i);
        size_t close = open == std::string_view::npos ? open : text.find('}', open);
        // Without a complete pair of braces ahead, the rest of the text is copied as it stands.
        if (close == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        std::string_view name = text.substr(open + 1, close - open - 1);
        // "{Jump:Keyboard}" names one device's controls whatever is in hand (a list of every device).
        InputDevice named = device;
        if (auto colon = name.find(':'); colon != std::string_view::npos) {
            std::string_view d = name.substr(colon + 1);
            named = d == "Keyboard"  ? InputDevice::Keyboard
                    : d == "Gamepad" ? InputDevice::Gamepad
                    : d == "Touch"   ? InputDevice::Touch
                                     : InputDevice::None;
            name = name.substr(0, colon);
        }
        // An unknown action or device name leaves the token as written, braces and suffix
        // included, because the copy is cut from `text` and not from the shortened name.
        if (named != InputDevice::None && input.ActionId(name) >= 0) out += Describe(input, name, named);
        else out += text.substr(open, close - open + 1);
        i = close + 1;
    }
    return out;
}

InputDevice ControlBindings::PromptDevice(const engine::InputSystem& input) {
    InputDevice d = input.lastDevice();
    if (d != InputDevice::None) return d;
    // Nothing pressed yet: a touch screen shows its buttons from the start, so name those.
    engine::EventSystem* events = engine::GetSystem<engine::EventSystem>();
    // Without an event system the keyboard is assumed.
    return events && events->touchMode() ? InputDevice::Touch : InputDevice::Keyboard;
}
