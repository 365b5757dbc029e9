#pragma once
// SettingsStore: keeps GameSettings in a small YAML file, normally settings.yaml in SDL's per-user
// preference folder. Read once at start; written whole on every commit, first to a temporary file beside
// it and then renamed over it, so a crash mid-write leaves the old file. A missing file gives the
// defaults quietly; an unreadable or malformed one gives the defaults with one warning and is replaced on
// the next save. Unknown keys are ignored, out-of-range values clamped.
#include <string>

#include "game/core/GameSettings.h"

class SettingsStore {
public:
    /// Reads `path` into GameSettings::instance() and saves there from now on; "" keeps them in memory.
    static void Open(const std::string& path);
    /// settings.yaml in SDL's preference folder for this game; "" when SDL cannot give one.
    static std::string DefaultPath();
    static const std::string& path() { return path_; }

    /// Parses settings text; false (and `error`) when it is not a settings file. Missing keys keep `out`'s values.
    static bool Parse(const std::string& text, GameSettings& out, std::string& error);
    static std::string Format(const GameSettings& s);
    /// Loads a file into `out`: false and a warning when it exists but cannot be used (then `out` is the defaults).
    static bool Load(const std::string& path, GameSettings& out);
    /// Writes atomically; false and a warning on failure (the old file stays).
    static bool Save(const std::string& path, const GameSettings& s);
    /// Saves instance() to the open path, if any.
    static void SaveCurrent();

private:
    static inline std::string path_;
};
