#pragma once
// The callback guard: every behaviour callback, routine step and event listener runs inside it. An exception
// is logged as an error naming where it came from, and the engine carries on with the next callback.
#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

class Component;
/// "Path:Type" of a component, for log lines (defined with the runtime).
std::string DescribeComponent(const Component* c);

struct Guard {
    template <class F> static bool Run(std::string_view where, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            Log::Error(std::string(where) + ": " + e.what());
        } catch (...) {
            Log::Error(std::string(where) + ": unknown exception");
        }
        return false;
    }
    /// The same for a callback of a component; the "Path:Type" label is built only when something failed.
    template <class F> static bool RunFor(const Component* c, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            Log::Error(DescribeComponent(c) + ": " + e.what());
        } catch (...) {
            Log::Error(DescribeComponent(c) + ": unknown exception");
        }
        return false;
    }
};

}  // namespace engine
