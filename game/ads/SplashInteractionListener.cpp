#include "game/ads/SplashInteractionListener.h"

#include "game/ads/AdManager.h"

// Reaches the manager only while it lives: a callback after its scene is gone does nothing.

void SplashInteractionListener::OnAdShow() {
    if (AdManager* m = example.get()) m->OnShown();
}

void SplashInteractionListener::OnAdClick() {
    if (AdManager* m = example.get()) m->OnClicked();
}

void SplashInteractionListener::OnAdSkip() {
    if (AdManager* m = example.get()) m->OnSkipped();
}

void SplashInteractionListener::OnAdTimeOver() {
    if (AdManager* m = example.get()) m->OnTimeOver();
}
