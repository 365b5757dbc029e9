#include "game/ads/SplashAdLoadListener.h"

#include "game/ads/AdManager.h"

// Reaches the manager only while it lives: a callback after its scene is gone does nothing.

void SplashAdLoadListener::OnError(int code, const std::optional<std::string>& message) {
    if (AdManager* m = example.get()) m->OnLoadError(code, message);
}

void SplashAdLoadListener::OnSplashAdLoad(engine::ads::SplashAd& ad) {
    if (AdManager* m = example.get()) m->OnLoaded(ad);
}
