#pragma once
// Hears whether the splash advertisement loaded and passes it to the AdManager that asked, if it still lives.
#include "engine/core/Object.h"
#include "engine/platform/ads/AdNetwork.h"

class AdManager;

class SplashAdLoadListener : public engine::ads::SplashAdLoadListener {
public:
    explicit SplashAdLoadListener(AdManager* manager) : example(manager) {}
    void OnError(int code, const std::optional<std::string>& message) override;
    void OnSplashAdLoad(engine::ads::SplashAd& ad) override;

    engine::Ref<AdManager> example;
};
