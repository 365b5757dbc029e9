/*
 * Maps key names to SDL scancodes and back, and records key changes for the queries in the header.
 * The name table is built once, on first use, and is only read afterwards. SetKey stamps each
 * change with the current frame number, and the "this frame" queries compare that stamp with the
 * same number, so SetFrame has to run before the keys of a new frame are set. Key numbers outside
 * the range are refused, not stored.
 */
#include "engine/input/Keyboard.h"

#include <SDL_scancode.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

struct KeyNames {
    std::unordered_map<std::string, int> byName;
    std::vector<std::string> byKey = std::vector<std::string>(Keyboard::kKeyCount);

    // The first name wins in both directions: emplace keeps an existing entry, and byKey is filled
    // only while empty. So "Enter" and "Return" both find SDL_SCANCODE_RETURN, but NameOf gives
    // "Enter" because it is added earlier.
    void Add(const std::string& name, int key) {
        byName.emplace(name, key);
        if (byKey[key].empty()) byKey[key] = name;
    }
    KeyNames() {
        for (int i = 0; i < 26; ++i) Add(std::string(1, static_cast<char>('A' + i)), SDL_SCANCODE_A + i);
        // SDL orders the digit row 1..9, 0.
        for (int i = 1; i <= 9; ++i) Add("Digit" + std::to_string(i), SDL_SCANCODE_1 + i - 1);
        Add("Digit0", SDL_SCANCODE_0);
        for (int i = 1; i <= 12; ++i) Add("F" + std::to_string(i), SDL_SCANCODE_F1 + i - 1);
        // The keypad, like the digit row, has its 0 after the 9, so Numpad0 can't be part of the
        // loop.
        for (int i = 1; i <= 9; ++i) Add("Numpad" + std::to_string(i), SDL_SCANCODE_KP_1 + i - 1);
        Add("Numpad0", SDL_SCANCODE_KP_0);
        const std::pair<const char*, int> named[] = {
            {"Escape", SDL_SCANCODE_ESCAPE},
            {"Enter", SDL_SCANCODE_RETURN},
            {"Tab", SDL_SCANCODE_TAB},
            {"Backspace", SDL_SCANCODE_BACKSPACE},
            {"Space", SDL_SCANCODE_SPACE},
            {"UpArrow", SDL_SCANCODE_UP},
            {"DownArrow", SDL_SCANCODE_DOWN},
            {"LeftArrow", SDL_SCANCODE_LEFT},
            {"RightArrow", SDL_SCANCODE_RIGHT},
            {"LeftShift", SDL_SCANCODE_LSHIFT},
            {"RightShift", SDL_SCANCODE_RSHIFT},
            {"LeftCtrl", SDL_SCANCODE_LCTRL},
            {"RightCtrl", SDL_SCANCODE_RCTRL},
            {"LeftAlt", SDL_SCANCODE_LALT},
            {"RightAlt", SDL_SCANCODE_RALT},
            {"Minus", SDL_SCANCODE_MINUS},
            {"Equals", SDL_SCANCODE_EQUALS},
            {"LeftBracket", SDL_SCANCODE_LEFTBRACKET},
            {"RightBracket", SDL_SCANCODE_RIGHTBRACKET},
            {"Semicolon", SDL_SCANCODE_SEMICOLON},
            {"Quote", SDL_SCANCODE_APOSTROPHE},
            {"Comma", SDL_SCANCODE_COMMA},
            {"Period", SDL_SCANCODE_PERIOD},
            {"Slash", SDL_SCANCODE_SLASH},
            {"Backslash", SDL_SCANCODE_BACKSLASH},
            {"Backquote", SDL_SCANCODE_GRAVE},
            {"Insert", SDL_SCANCODE_INSERT},
            {"Delete", SDL_SCANCODE_DELETE},
            {"Home", SDL_SCANCODE_HOME},
            {"End", SDL_SCANCODE_END},
            {"PageUp", SDL_SCANCODE_PAGEUP},
            {"PageDown", SDL_SCANCODE_PAGEDOWN},
            {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
        };
        for (auto& [name, key] : named) Add(name, key);
        Add("Return", SDL_SCANCODE_RETURN);  // a second name people reach for
    }
};

const KeyNames& Names() {
    static const KeyNames names;
    return names;
}

}  // namespace

Keyboard* Keyboard::current() {
    Runtime* rt = Runtime::CurrentOrNull();
    InputSystem* input = rt ? rt->GetSystem<InputSystem>() : nullptr;
    return input ? &input->keyboard() : nullptr;
}

int Keyboard::KeyFromName(std::string_view name) {
    auto& byName = Names().byName;
    auto it = byName.find(std::string(name));
    return it == byName.end() ? -1 : it->second;
}

// The view points into the shared table, which never changes once built, so callers may keep it.
std::string_view Keyboard::NameOf(int key) {
    if (!Valid(key)) return {};
    return Names().byKey[key];
}

// A repeated down for a held key returns false and leaves pressFrame_ alone, so holding a key
// doesn't look like pressing it again. This also keeps heldCount_ equal to the number of true
// entries in held_. Down and up both in frame 7 leave the key not held with both stamps at 7, so
// both queries answer true.
bool Keyboard::SetKey(int key, bool down) {
    if (!Valid(key) || held_[key] == down) return false;
    held_[key] = down;
    if (down) {
        pressFrame_[key] = frame_;
        ++heldCount_;
    } else {
        releaseFrame_[key] = frame_;
        --heldCount_;
    }
    return true;
}

// Goes through SetKey so that each key gets its release stamp and the count returns to 0.
void Keyboard::ReleaseAll() {
    for (int k = 0; k < kKeyCount; ++k)
        if (held_[k]) SetKey(k, false);
}

}  // namespace engine
