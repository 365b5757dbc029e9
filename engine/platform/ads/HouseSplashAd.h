#pragma once
// HouseSplashAd: the house network's splash advertisement. Its listeners hear from it only through
// AdSystem::Post, and not at all once it was disposed (or destroyed).
#include <memory>

#include "engine/platform/ads/AdNetwork.h"
#include "engine/platform/ads/AdSettings.h"

namespace engine::ads {

class AdSystem;

class HouseSplashAd : public SplashAd {
public:
    HouseSplashAd(AdSystem& system, HouseAdSettings settings, AdRequest request, bool networkReady, bool debug);
    ~HouseSplashAd() override;

    std::string kindName() const override { return "Splash"; }
    void SetLoadListener(std::shared_ptr<SplashAdLoadListener> listener) override;
    void SetInteractionListener(std::shared_ptr<SplashInteractionListener> listener) override;
    void Load() override;
    void Show() override;
    void Dispose() override;
    bool disposed() const override;

private:
    struct State;
    void FailLater(int code, std::optional<std::string> message);
    AdSystem& system_;
    HouseAdSettings settings_;
    AdRequest request_;
    bool networkReady_;
    bool debug_;
    std::shared_ptr<State> state_;
};

}  // namespace engine::ads
