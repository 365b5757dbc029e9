/*
 * Moves the settings between memory and a YAML file. Open fixes the path for the run, loads into
 * the shared settings and tells the listeners; from then on SaveCurrent writes to that same path.
 * Load reads the text and leaves the checking to Parse, while Save writes what Format produces. A
 * missing or bad file ends in defaults rather than in a failed start, and problems are logged
 * here, not thrown.
 */
#include "game/core/SettingsStore.h"

#include "engine/data/DataError.h"
#include "engine/data/YamlParse.h"

#include <SDL.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

constexpr const char* kFileName = "settings.yaml";

// Clamps to the range, so 1.7 becomes 1 with the default limits; infinity and NaN give the
// fallback instead. A value that is no number throws, which Parse catches.
float Fraction(const YAML::Node& n, float fallback, float lo = 0, float hi = 1) {
    float v = n.as<float>();
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

std::string SettingsStore::DefaultPath() {
#ifdef __EMSCRIPTEN__
    // The page keeps /save in the browser's storage (app/web/index.html).
    return std::string("/save/") + kFileName;
#endif
    // SDL_GetPrefPath makes the folder when it is missing.
    char* dir = SDL_GetPrefPath("Gatecrash", "Gatecrash");
    if (!dir) return "";
    std::string path = std::string(dir) + kFileName;
    // SDL hands over ownership of the string, so it is freed here, after its text has been copied
    // into path.
    SDL_free(dir);
    return path;
}

// All or nothing: values gather in a copy, and out changes only when the whole text was accepted.
// A key that is absent keeps the value out came with, and unknown keys are ignored.
bool SettingsStore::Parse(const std::string& text, GameSettings& out, std::string& error) {
    try {
        // The player's file is outside input like any data file: the same alias, size and key rules.
        YAML::Node root = engine::ParseYamlText(text, kFileName);
        if (root.IsNull()) return true;  // an empty file: nothing chosen yet
        if (!root.IsMap()) {
            error = "not a map of settings";
            return false;
        }
        GameSettings s = out;
        if (auto n = root["musicVolume"]) s.musicVolume = Fraction(n, s.musicVolume);
        if (auto n = root["effectsVolume"]) s.effectsVolume = Fraction(n, s.effectsVolume);
        if (auto n = root["ambienceVolume"]) s.ambienceVolume = Fraction(n, s.ambienceVolume);
        if (auto n = root["fullscreen"]) s.fullscreen = n.as<bool>();
        // The touch controls have a lower limit above zero, so a hand-edited file cannot make them
        // vanish: a size of 0 becomes 0.6.
        if (auto n = root["touchSize"]) s.touchSize = Fraction(n, s.touchSize, 0.6f, 1.4f);
        if (auto n = root["touchOpacity"]) s.touchOpacity = Fraction(n, s.touchOpacity, 0.25f, 1);
        if (auto n = root["screenShake"]) s.screenShake = n.as<bool>();
        if (auto n = root["screenFlash"]) s.screenFlash = n.as<bool>();
        // A negative level becomes 0, which means none reached.
        if (auto n = root["furthestLevel"]) s.furthestLevel = std::max(0, n.as<int>());
        if (auto n = root["bindings"]) {
            if (!n.IsMap()) {
                error = "bindings is not a map";
                return false;
            }
            // The file's map replaces the old bindings as a whole instead of merging with them;
            // without a "bindings" key they stay.
            s.bindings.clear();
            for (auto it = n.begin(); it != n.end(); ++it)
                s.bindings[it->first.as<std::string>()] = it->second.as<std::string>();
        }
        out = std::move(s);
        return true;
    } catch (const YAML::Exception& e) {
        // Conversions such as as<bool>() on a wrong type land here, so one bad value rejects the
        // whole file.
        error = engine::DataError::From(kFileName, e).what();
        return false;
    } catch (const engine::DataError& e) {
        error = e.what();
        return false;
    }
}

// The keys must match those Parse looks up: a name changed on one side only would load as its
// default, with no error.
std::string SettingsStore::Format(const GameSettings& s) {
    YAML::Emitter y;
    y << YAML::Comment("Gatecrash settings; the game rewrites this file when they change.") << YAML::Newline;
    y << YAML::BeginMap;
    y << YAML::Key << "musicVolume" << YAML::Value << s.musicVolume;
    y << YAML::Key << "effectsVolume" << YAML::Value << s.effectsVolume;
    y << YAML::Key << "ambienceVolume" << YAML::Value << s.ambienceVolume;
    y << YAML::Key << "fullscreen" << YAML::Value << s.fullscreen;
    y << YAML::Key << "touchSize" << YAML::Value << s.touchSize;
    y << YAML::Key << "touchOpacity" << YAML::Value << s.touchOpacity;
    y << YAML::Key << "screenShake" << YAML::Value << s.screenShake;
    y << YAML::Key << "screenFlash" << YAML::Value << s.screenFlash;
    y << YAML::Key << "furthestLevel" << YAML::Value << s.furthestLevel;
    y << YAML::Key << "bindings" << YAML::Value << YAML::BeginMap;
    for (auto& [k, v] : s.bindings) y << YAML::Key << k << YAML::Value << v;
    y << YAML::EndMap;
    y << YAML::EndMap;
    return std::string(y.c_str()) + "\n";
}

bool SettingsStore::Load(const std::string& path, GameSettings& out) {
    // Reset first, so each failing return below leaves plain defaults in out.
    out = GameSettings{};
    std::error_code ec;
    // When the check itself fails, ec is set and the code goes on to open the file, so the problem
    // is reported instead of passing for a first run.
    if (!std::filesystem::exists(path, ec) && !ec) return true;  // a first run: nothing saved yet
    std::ifstream in(path, std::ios::binary);
    // On some systems a folder opens as a stream without an error, hence the separate test.
    if (!in || std::filesystem::is_directory(path, ec)) {
        engine::Log::Warning("Settings file " + path + " cannot be read; using the defaults");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    GameSettings s;
    std::string error;
    if (!Parse(text.str(), s, error)) {
        engine::Log::Warning("Settings file " + path + " is not valid (" + error + "); using the defaults");
        return false;
    }
    out = std::move(s);
    return true;
}

// Writes a temporary file beside the target and then renames it, so a failed or interrupted write
// leaves the previous settings file as it was.
bool SettingsStore::Save(const std::string& path, const GameSettings& s) {
    std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename. The flush comes before the test
        // because buffered output may fail only when it reaches the disk.
        std::ofstream outFile(tmp, std::ios::binary | std::ios::trunc);
        outFile << Format(s);
        outFile.flush();
        if (!outFile) {
            engine::Log::Warning("Settings could not be written to " + tmp);
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        engine::Log::Warning("Settings could not be moved into place at " + path + " (" + std::strerror(errno) + ")");
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// Settings from an earlier Open do not carry over. The listeners are told directly, not through
// Commit, which would write the file that was just read.
void SettingsStore::Open(const std::string& path) {
    path_ = path;
    GameSettings::instance() = GameSettings{};
    if (!path.empty()) Load(path, GameSettings::instance());
    GameSettings::changed.Invoke();
}

void SettingsStore::SaveCurrent() {
    // Until Open has set a path, Commit still informs the listeners but nothing is written.
    if (!path_.empty()) Save(path_, GameSettings::instance());
}
