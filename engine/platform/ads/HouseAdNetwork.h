#pragma once
// HouseAdNetwork: the local advertising network the game ships. It touches no network and reads no device
// data: its splash advertisement is a template of the game's own art (assets/templates/ads/HouseAd.yaml)
// shown full-screen for a few seconds, skipped by its skip button or any key, and it reports shown, clicked,
// skipped and time-over as a real network would, always through AdSystem::Post. Its failure modes
// (HouseAdSettings::mode) let tests and players reach every path of the game's side.
#include <memory>

#include "engine/platform/ads/AdNetwork.h"
#include "engine/platform/ads/AdSettings.h"

namespace engine::ads {

class AdSystem;

class HouseAdNetwork : public AdNetwork {
public:
    /// Codes of the load failures it reports.
    static constexpr int kErrorRefused = 40021;     ///< the house setting load-fails(-silently)
    static constexpr int kErrorNoCreative = 40020;  ///< the creative template cannot be loaded
    static constexpr int kErrorNotInitialised = 40010;

    HouseAdNetwork(AdSystem& system, HouseAdSettings settings) : system_(system), settings_(std::move(settings)) {}

    void Init(const AdConfig& config, std::shared_ptr<PrivacyController> privacy) override;
    bool isInitialized() const override;
    std::unique_ptr<SplashAd> CreateSplashAd(const AdRequest& request) override;

private:
    AdSystem& system_;
    HouseAdSettings settings_;
    std::shared_ptr<PrivacyController> privacy_;
    bool debug_ = false;
    bool initialised_ = false;
    int readyFrame_ = 0;
};

}  // namespace engine::ads
