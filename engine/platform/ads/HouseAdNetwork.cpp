/*
 * Gates advertisements on an initialisation that only a valid account in a mode other than
 * init-fails can pass, then hands each new splash the settings and the readiness of that moment.
 */
#include "engine/platform/ads/HouseAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/ads/HouseSplashAd.h"

namespace engine::ads {

void HouseAdNetwork::Init(const AdConfig& config, std::shared_ptr<PrivacyController> privacy) {
    debug_ = config.debug;
    if (settings_.mode == HouseAdMode::InitFails) {
        if (debug_) Log::Info("House ads: initialisation refused (house mode init-fails)");
        return;
    }
    const std::string problem =
        CheckAccount({config.mediaId, config.mediaName, config.mediaKey, config.channel, config.clientId});
    if (!problem.empty()) {
        Log::Warning("House ads: cannot initialise: " + problem);
        return;
    }
    // A repeated call keeps the first privacy controller and ready frame, so init-slow does not
    // start over.
    if (initialised_) return;
    privacy_ = std::move(privacy);
    initialised_ = true;
    // At frame 100 with initFrames 30, init-slow is ready from frame 130; other modes at once.
    readyFrame_ = Time::frameCount() + (settings_.mode == HouseAdMode::InitSlow ? settings_.initFrames : 0);
    if (debug_)
        Log::Info("House ads: media " + config.mediaId + " \"" + config.mediaName + "\" version " +
                  config.mediaVersion + " on channel " + config.channel + ", key " + MaskSecret(config.mediaKey) +
                  "; no device data is read");
}

bool HouseAdNetwork::isInitialized() const { return initialised_ && Time::frameCount() >= readyFrame_; }

// isInitialized() is sampled here: a splash created too early fails its Load even after the
// network becomes ready.
std::unique_ptr<SplashAd> HouseAdNetwork::CreateSplashAd(const AdRequest& request) {
    return std::make_unique<HouseSplashAd>(system_, settings_, request, isInitialized(), debug_);
}

}  // namespace engine::ads
