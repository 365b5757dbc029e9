#pragma once
// The splash scene's behaviour: initialises the advertising network, asks for one full-screen splash
// advertisement, shows it once it has loaded, and leaves for "TitleScene" when it is skipped, when it runs
// out, or at the latest ten seconds after the scene started, whichever comes first, once.
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "engine/platform/ads/AdNetwork.h"

class AdManager : public engine::Behaviour {
public:
    static constexpr long long LANDSCAPE_SPLASH_ID = 1040561;  ///< the advertisement space of the splash
    static constexpr float kCountDown = 10;                    ///< seconds of game time before the title at the latest
    static constexpr const char* kTitleScene = "TitleScene";

    /// The thread that woke the behaviour (the engine's main thread), for the load log line.
    static std::thread::id mainThreadId;

    void Init();
    engine::Routine LoadSplashAd();
    engine::Routine CountDown();
    /// One information line: "[Vorna:Mivex] " + content + " | Time: " + the local short date and time.
    static void ShowText(const std::string& content);

    // What the listeners report.
    void OnLoadError(int code, const std::optional<std::string>& message);
    void OnLoaded(engine::ads::SplashAd& ad);
    void OnShown();
    void OnClicked();
    void OnSkipped();
    void OnTimeOver();

    bool leaving() const { return leaving_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DisposeAd();
    void LeaveForTitle();
    std::string kind() const;
    engine::ads::AdNetwork* network() const;

    std::unique_ptr<engine::ads::SplashAd> _tapSplashAd;
    bool leaving_ = false;
    REFLECT_TYPE(AdManager)
};
