#include "engine/platform/ads/AdSystem.h"

#include "engine/core/Log.h"
#include "engine/platform/ads/HouseAdNetwork.h"

namespace engine::ads {

namespace {
const bool registered = RegisterSystem([](Runtime& rt) { return std::make_unique<AdSystem>(rt); });
}

AdSystem::~AdSystem() {
    // Background work may still reference the network: let it finish before either goes.
    for (auto& f : background_)
        if (f.valid()) f.wait();
}

const AdSettings& AdSystem::settings() {
    if (!settings_) settings_ = std::make_unique<AdSettings>(LoadAdSettings());
    return *settings_;
}

void AdSystem::SetSettings(AdSettings settings) {
    if (network_) Log::Warning("AdSystem: settings changed after the network started; they apply to none");
    settings_ = std::make_unique<AdSettings>(std::move(settings));
}

AdNetwork& AdSystem::network() {
    if (!network_) network_ = std::make_unique<HouseAdNetwork>(*this, settings().house);
    return *network_;
}

void AdSystem::SetNetwork(std::unique_ptr<AdNetwork> network) { network_ = std::move(network); }

void AdSystem::Post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(call));
}

void AdSystem::RunInBackground(std::function<std::function<void()>()> work) {
#ifdef __EMSCRIPTEN__
    // A page without worker threads runs the work where it is waited for, at the start of the next frame:
    // the outcome lands in the same frame as on the desktop.
    constexpr auto kPolicy = std::launch::deferred;
#else
    constexpr auto kPolicy = std::launch::async;
#endif
    background_.push_back(std::async(kPolicy, std::move(work)));
}

void AdSystem::BeginFrame() {
    if (background_.empty()) {
        std::lock_guard lock(mutex_);
        if (posted_.empty()) return;
    }
    running_.clear();
    for (auto& f : background_) {
        try {
            if (auto then = f.get()) running_.push_back(std::move(then));
        } catch (const std::exception& e) {
            Log::Error(std::string("AdSystem: background work failed: ") + e.what());
        }
    }
    background_.clear();
    {
        std::lock_guard lock(mutex_);
        for (auto& call : posted_) running_.push_back(std::move(call));
        posted_.clear();
    }
    // Calls queued while these run wait for the next frame, so a callback that posts cannot loop forever.
    for (auto& call : running_) {
        try {
            call();
        } catch (const std::exception& e) {
            Log::Error(std::string("AdSystem: a network callback failed: ") + e.what());
        }
    }
    running_.clear();
}

}  // namespace engine::ads
