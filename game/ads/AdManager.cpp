/*
 * Runs the splash scene as a race between an advertisement and a countdown, both started from
 * Start. The advertisement side sets up the network, waits until it reports ready, creates the ad
 * and gives it two listeners that call back into the On... methods here. Skip, end of ad and
 * countdown all meet in LeaveForTitle, where leaving_ lets just the first one load the title
 * scene. A failed load or a missing network ends the advertisement side alone, and the countdown
 * then moves the game on.
 */
#include "game/ads/AdManager.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/data/Scenes.h"
#include "engine/platform/ads/AdSystem.h"
#include "game/ads/FormalCustomControllerWrapper.h"
#include "game/ads/SplashAdLoadListener.h"
#include "game/ads/SplashInteractionListener.h"

using namespace engine;

std::thread::id AdManager::mainThreadId;

REGISTER_COMPONENT(AdManager)
void AdManager::Reflect(TypeBuilder<AdManager>& t) {
    t.Private("leaving_", &AdManager::leaving_);
    t.Operation("Init", &AdManager::Init);
}

namespace {

// The local date and time as a short date and a short time ("12/25/2026 5:42 AM").
std::string ShortLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Folds the 24-hour value to 12: hour 0 gives 12 AM, 12 gives 12 PM and 17 gives 5 PM.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d %s", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                  hour12, local.tm_min, local.tm_hour < 12 ? "AM" : "PM");
    return buffer;
}

}  // namespace

void AdManager::ShowText(const std::string& content) {
    // Concatenated, never formatted: braces in a network's message are written as they are.
    Log::Info("[Vorna:Mivex] " + content + " | Time: " + ShortLocalTime());
}

void AdManager::Awake() { mainThreadId = std::this_thread::get_id(); }

void AdManager::Start() {
    Scenes::Prepare(kTitleScene);  // built while the ad shows, so leaving for the title is instant
    // Comes before LoadSplashAd, which would otherwise find the network uninitialised and call
    // Init itself.
    Init();
    StartRoutine(LoadSplashAd());
    StartRoutine(CountDown());
}

void AdManager::OnDestroy() { DisposeAd(); }

ads::AdNetwork* AdManager::network() const {
    ads::AdSystem* system = GetSystem<ads::AdSystem>();
    return system ? &system->network() : nullptr;
}

void AdManager::Init() {
    ads::AdSystem* system = GetSystem<ads::AdSystem>();
    if (!system) {
        Log::Warning("AdManager: this runtime has no advertising layer");
        return;
    }
    const ads::AdAccount& account = system->settings().account;
    const ads::AdConfig config = ads::AdConfig::Builder()
                                     .MediaId(account.mediaId)
                                     .MediaName(account.mediaName)
                                     .MediaKey(account.mediaKey)
                                     .EnableDebug(true)
                                     .MediaVersion("1")
                                     .Channel(account.channel)
                                     .ClientId(account.clientId)
                                     .Build();
    system->network().Init(config, std::make_shared<FormalCustomControllerWrapper>(this));
    Log::Info("初始化完毕");
    if (!system->network().isInitialized()) {
        Log::Warning("Init Failed!");
        return;
    }
}

// If the network is still not ready after Start's call, Init is repeated once and readiness is
// then polled each frame. CountDown is a separate routine, so this wait does not hold up leaving
// the scene.
Routine AdManager::LoadSplashAd() {
    ads::AdNetwork* net = network();
    if (!net) co_return;
    if (!net->isInitialized()) {
        Log::Info("Mivex 没有初始化!将自动初始化");
        Init();
        while (!net->isInitialized()) co_await NextFrame();
        Log::Info("Mivex 初始化完毕");
    }
    // Releases an ad left from an earlier call, so at most one is held.
    DisposeAd();
    const ads::AdRequest request =
        ads::AdRequest::Builder().SpaceId(LANDSCAPE_SPLASH_ID).Extra("{}").UserId("123").Build();
    _tapSplashAd = net->CreateSplashAd(request);
    if (!_tapSplashAd) {
        Log::Warning("AdManager: the network gave no splash advertisement");
        co_return;
    }
    // Both listeners are attached before Load, so a result reported during that call still reaches
    // them.
    _tapSplashAd->SetLoadListener(std::make_shared<SplashAdLoadListener>(this));
    _tapSplashAd->SetInteractionListener(std::make_shared<SplashInteractionListener>(this));
    _tapSplashAd->Load();
}

Routine AdManager::CountDown() {
    co_await WaitForSeconds(kCountDown);
    LeaveForTitle();
}

std::string AdManager::kind() const { return _tapSplashAd ? _tapSplashAd->kindName() : "Splash"; }

void AdManager::OnLoadError(int code, const std::optional<std::string>& message) {
    Log::Error("加载Splash错误! 错误 code: " + std::to_string(code) + " message: " + message.value_or("NULL"));
}

void AdManager::OnLoaded(ads::SplashAd& ad) {
    // An ad that loads after leaving has begun is not shown, so it cannot cover the title.
    if (leaving_) return;
    const bool onMain = std::this_thread::get_id() == mainThreadId;
    ShowText("[Vorna::AD] " + ad.kindName() +
             "广告 OnSplashAdLoad! ad != null: True Thread On MainThread: " + (onMain ? "True" : "False"));
    ad.Show();
}

void AdManager::OnShown() { ShowText("[Vorna::AD] " + kind() + " OnAdShow"); }

void AdManager::OnClicked() { ShowText("[Vorna::AD] " + kind() + " OnAdClick"); }

void AdManager::OnSkipped() {
    if (leaving_) return;
    // Logged before DisposeAd, because kind() asks the ad for its name and falls back to "Splash"
    // once it is gone.
    ShowText("[Vorna::AD] " + kind() + "视频 OnAdSkip");
    DisposeAd();
    LeaveForTitle();
}

void AdManager::OnTimeOver() {
    if (leaving_) return;
    ShowText("[Vorna::AD] " + kind() + "视频 OnAdTimeOver");
    DisposeAd();
    LeaveForTitle();
}

// A second call finds the pointer empty and does nothing, so OnDestroy may follow a skip. After a
// countdown exit, OnDestroy is what releases the ad.
void AdManager::DisposeAd() {
    if (!_tapSplashAd) return;
    _tapSplashAd->Dispose();
    _tapSplashAd.reset();
}

void AdManager::LeaveForTitle() {
    // The first of skip, end and countdown wins; whatever arrives after it does nothing.
    if (leaving_) return;
    leaving_ = true;
    Scenes::Load(kTitleScene);
}
