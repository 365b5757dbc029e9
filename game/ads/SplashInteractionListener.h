#pragma once
// Hears what became of the shown splash advertisement and passes it to the AdManager, if it still lives.
#include "engine/core/Object.h"
#include "engine/platform/ads/AdNetwork.h"

class AdManager;

class SplashInteractionListener : public engine::ads::SplashInteractionListener {
public:
    explicit SplashInteractionListener(AdManager* manager) : example(manager) {}
    void OnAdShow() override;
    void OnAdClick() override;
    void OnAdSkip() override;
    void OnAdTimeOver() override;

    engine::Ref<AdManager> example;
};
