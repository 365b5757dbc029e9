/*
 * Builds the advertising settings in layers: the defaults of the structs, then the YAML document,
 * then environment variables, with later layers overwriting only the fields they supply. FromNode
 * does the YAML layer for both public loaders, and ApplyEnvironment runs last even when the
 * document could not be parsed. Bad values are logged and dropped one at a time, so one mistake
 * leaves its neighbours in force. CheckAccount judges the account separately; loading accepts
 * values it would reject.
 */
#include "engine/platform/ads/AdSettings.h"

#include <cctype>
#include <cstdlib>

#include <yaml-cpp/yaml.h>

#include "engine/core/Log.h"
#include "engine/data/Asset.h"
#include "engine/data/DataError.h"
#include "engine/data/YamlParse.h"

namespace engine::ads {

namespace {

constexpr const char* kFile = "ads.yaml";

struct ModeName {
    HouseAdMode mode;
    const char* name;
};
// Serves both directions, text to mode and mode to text, so a new HouseAdMode needs a row here to
// be settable and to have a name.
constexpr ModeName kModes[] = {
    {HouseAdMode::Shows, "shows"},
    {HouseAdMode::InitFails, "init-fails"},
    {HouseAdMode::InitSlow, "init-slow"},
    {HouseAdMode::LoadFails, "load-fails"},
    {HouseAdMode::LoadFailsSilently, "load-fails-silently"},
    {HouseAdMode::NeverLoads, "never-loads"},
};

// True for an empty string, so callers must check the length themselves. Characters pass as
// unsigned char because the cctype functions are undefined for the negative values a non-ASCII
// byte can have in a plain char.
bool AllOf(const std::string& s, int (*pred)(int)) {
    for (unsigned char c : s)
        if (!pred(c)) return false;
    return true;
}
int IsLowerAlnum(int c) { return std::islower(c) || std::isdigit(c); }

// An absent key leaves out as it was; a null, list or map warns and does the same. The scalar's
// own text is taken without number conversion, so an unquoted 0012345 keeps its leading zeros.
void ReadString(const YAML::Node& map, const char* key, std::string& out, const std::string& file) {
    const YAML::Node n = map[key];
    if (!n) return;
    if (!n.IsScalar()) {
        Log::Warning(DataError::At(file, n, std::string(key) + " must be a text; ignored").what());
        return;
    }
    out = n.Scalar();
}

void ReadHouse(const YAML::Node& house, HouseAdSettings& out, const std::string& file) {
    if (!house) return;
    if (!house.IsMap()) {
        Log::Warning(DataError::At(file, house, "house must be a map; ignored").what());
        return;
    }
    std::string mode;
    ReadString(house, "mode", mode, file);
    if (!mode.empty() && !ParseHouseAdMode(mode, out.mode))
        Log::Warning(DataError::At(file, house["mode"], "unknown house mode '" + mode + "'; using shows").what());
    if (const YAML::Node n = house["seconds"]) {
        try {
            const float s = n.as<float>();
            // Written so that a NaN, which fails both comparisons, also lands in the warning: 60
            // is kept, 0 and 60.5 are not.
            if (s > 0 && s <= 60) out.seconds = s;
            else Log::Warning(DataError::At(file, n, "seconds must be above 0 and at most 60; ignored").what());
        } catch (const YAML::Exception&) {
            Log::Warning(DataError::At(file, n, "seconds must be a number; ignored").what());
        }
    }
    if (const YAML::Node n = house["initFrames"]) {
        try {
            const int f = n.as<int>();
            if (f >= 0 && f <= 6000) out.initFrames = f;
            else Log::Warning(DataError::At(file, n, "initFrames must be 0..6000; ignored").what());
        } catch (const YAML::Exception&) {
            Log::Warning(DataError::At(file, n, "initFrames must be a whole number; ignored").what());
        }
    }
    std::string creative;
    ReadString(house, "creative", creative, file);
    if (!creative.empty()) {
        if (Assets::IsSafeRelativePath(creative)) out.creative = creative;
        else Log::Warning(DataError::At(file, house["creative"], "creative must name a template; ignored").what());
    }
}

void ApplyEnvironment(AdSettings& s, const char* (*env)(const char*)) {
    if (!env) return;
    const struct {
        const char* var;
        std::string* field;
    } vars[] = {
        {"GATECRASH_AD_MEDIA_ID", &s.account.mediaId},   {"GATECRASH_AD_MEDIA_NAME", &s.account.mediaName},
        {"GATECRASH_AD_MEDIA_KEY", &s.account.mediaKey}, {"GATECRASH_AD_CHANNEL", &s.account.channel},
        {"GATECRASH_AD_CLIENT_ID", &s.account.clientId},
    };
    // A variable that is set but empty still replaces the file's value with an empty one; only an
    // unset variable (null) leaves the field alone.
    for (const auto& v : vars)
        if (const char* value = env(v.var)) *v.field = value;
    if (const char* mode = env("GATECRASH_HOUSE_AD"))
        if (!ParseHouseAdMode(mode, s.house.mode))
            Log::Warning(std::string("GATECRASH_HOUSE_AD: unknown house mode '") + mode + "'; ignored");
}

const char* RealEnv(const char* name) { return std::getenv(name); }

AdSettings FromNode(const YAML::Node& root, const std::string& file) {
    AdSettings s;
    if (!root || root.IsNull()) return s;
    if (!root.IsMap()) {
        Log::Warning(DataError::At(file, root, "expected a map of settings; using the defaults").what());
        return s;
    }
    if (const YAML::Node account = root["account"]) {
        if (account.IsMap()) {
            ReadString(account, "mediaId", s.account.mediaId, file);
            ReadString(account, "mediaName", s.account.mediaName, file);
            ReadString(account, "mediaKey", s.account.mediaKey, file);
            ReadString(account, "channel", s.account.channel, file);
            ReadString(account, "clientId", s.account.clientId, file);
        } else {
            Log::Warning(DataError::At(file, account, "account must be a map; ignored").what());
        }
    }
    ReadHouse(root["house"], s.house, file);
    return s;
}

}  // namespace

// Matches the whole name, case included. On failure out must stay unchanged: the callers pass the
// live setting and rely on it keeping its earlier value.
bool ParseHouseAdMode(const std::string& text, HouseAdMode& out) {
    for (const auto& m : kModes)
        if (text == m.name) {
            out = m.mode;
            return true;
        }
    return false;
}

const char* HouseAdModeName(HouseAdMode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return m.name;
    return "?";
}

AdSettings ParseAdSettings(const std::string& yaml, const std::string& displayName, const char* (*env)(const char*)) {
    AdSettings s;
    try {
        s = FromNode(ParseYamlText(yaml, displayName), displayName);
    } catch (const DataError& e) {
        Log::Warning(std::string(e.what()) + "; using the defaults");
    }
    ApplyEnvironment(s, env);
    return s;
}

AdSettings LoadAdSettings() {
    std::string error;
    const std::string path = Assets::ResolvePath(kFile, error);
    AdSettings s;
    // An unresolved path is silent: the error text is not logged, and the environment alone can
    // fill the account.
    if (!path.empty()) {
        try {
            s = FromNode(ParseYamlFile(path, kFile), kFile);
        } catch (const DataError& e) {
            Log::Warning(std::string(e.what()) + "; using the defaults");
        }
    }
    ApplyEnvironment(s, RealEnv);
    return s;
}

// Returns the first rule broken, in field order, and names the field without quoting its value, so
// the result can be logged without exposing the key.
std::string CheckAccount(const AdAccount& a) {
    if (a.mediaId.size() != 7 || !AllOf(a.mediaId, [](int c) { return std::isdigit(c); }))
        return "the media id is not seven digits";
    if (a.mediaName.empty()) return "the media name is empty";
    if (a.mediaKey.size() != 64 || !AllOf(a.mediaKey, [](int c) { return std::isalnum(c); }))
        return "the media key is not 64 letters and digits";
    if (a.channel.empty() || a.channel.size() > 32 || !AllOf(a.channel, IsLowerAlnum))
        return "the channel is not a short lower-case word";
    if (a.clientId.size() != 18 || !AllOf(a.clientId, IsLowerAlnum))
        return "the client id is not 18 lower-case letters and digits";
    return "";
}

std::string MaskSecret(const std::string& secret) {
    // Four characters would give away much of a short secret: 15 characters yield only the length,
    // while 16 show the last four and hide twelve. The bound also keeps size() - 4 from wrapping
    // below zero.
    if (secret.size() < 16) return "(" + std::to_string(secret.size()) + " characters)";
    return "..." + secret.substr(secret.size() - 4) + " (" + std::to_string(secret.size()) + " characters)";
}

}  // namespace engine::ads
