#pragma once
// Settings of the advertising layer, read from assets/ads.yaml and the environment (which wins):
// the account the network issued (GATECRASH_AD_MEDIA_ID, GATECRASH_AD_MEDIA_NAME, GATECRASH_AD_MEDIA_KEY,
// GATECRASH_AD_CHANNEL, GATECRASH_AD_CLIENT_ID) and how the local house network behaves
// (GATECRASH_HOUSE_AD: shows, init-fails, init-slow, load-fails, load-fails-silently, never-loads).
// The media key is a secret: log it only through MaskSecret.
#include <string>

namespace engine::ads {

struct AdAccount {
    std::string mediaId;
    std::string mediaName;
    std::string mediaKey;
    std::string channel;
    std::string clientId;
};

/// How the house network answers, so every path of a network can be reached by a setting.
enum class HouseAdMode { Shows, InitFails, InitSlow, LoadFails, LoadFailsSilently, NeverLoads };

struct HouseAdSettings {
    HouseAdMode mode = HouseAdMode::Shows;
    float seconds = 5;                     ///< seconds of real time the advertisement shows
    int initFrames = 30;                   ///< frames initialisation takes in init-slow
    std::string creative = "ads/HouseAd";  ///< the template shown full-screen
};

struct AdSettings {
    AdAccount account;
    HouseAdSettings house;
};

/// Reads assets/ads.yaml (a missing file gives empty account values) and the environment. A malformed
/// file or value logs a warning naming the file and field and keeps the default; never throws.
AdSettings LoadAdSettings();
/// The same from YAML text (tests); `env` looks a variable up (nullptr: none set).
AdSettings ParseAdSettings(const std::string& yaml, const std::string& displayName, const char* (*env)(const char*));

/// Why an account cannot be used ("the media key is not 64 letters and digits"), or "" when it can.
std::string CheckAccount(const AdAccount& account);
/// A secret as it may be logged: its length and last four characters ("…k3d9 (64 characters)").
std::string MaskSecret(const std::string& secret);

bool ParseHouseAdMode(const std::string& text, HouseAdMode& out);
const char* HouseAdModeName(HouseAdMode mode);

}  // namespace engine::ads
