#pragma once
// InputControls: the value of every non-keyboard control by path ("<Gamepad>/leftStick", "<Touch>/jump",
// "<Script>/Jump"). Buttons keep their value in x, sticks a vector. Paths are looked up once and kept as ids.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class InputControls {
public:
    /// Id of a known path, or -1. Looks the path up by hash: keep the id in per-frame code.
    int Find(std::string_view path) const;
    /// Id of the path, adding it (value zero) when new.
    int Add(std::string_view path);
    Vec2 Get(int id) const { return Valid(id) ? entries_[id].value : Vec2{}; }
    /// Sets a value; returns true when it changed.
    bool Set(int id, Vec2 value);
    const std::string& PathOf(int id) const;
    int size() const { return static_cast<int>(entries_.size()); }
    /// Sets every control of a device prefix ("<Gamepad>/") back to zero.
    void ResetDevice(std::string_view prefix);

private:
    bool Valid(int id) const { return id >= 0 && id < size(); }
    struct Entry {
        std::string path;
        Vec2 value;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> ids_;
};

}  // namespace engine
