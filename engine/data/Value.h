#pragma once
// Value: the optional argument of an operation called from data (event lists, animation events, timelines).
#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

struct Value {
    std::variant<std::monostate, bool, int, float, std::string, Vec2> v;
    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(Vec2 x) : v(x) {}
    bool empty() const { return v.index() == 0; }
    float AsFloat() const;
    int AsInt() const;
    bool AsBool() const;
    std::string AsString() const;
    Vec2 AsVec2() const;
};

}  // namespace engine
