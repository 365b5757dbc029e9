#pragma once
// AdSystem: the advertising layer of a runtime. It owns the network (the house network from the settings
// unless a build installs another) and is the one door through which network callbacks reach the game:
// Post queues a call from any thread, and the queue runs on the main thread at the start of the next frame.
// Background work started with RunInBackground is waited for at that same point, so its outcome always lands
// in the frame after it was started and seeded runs stay reproducible.
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/ads/AdNetwork.h"
#include "engine/platform/ads/AdSettings.h"

namespace engine::ads {

class AdSystem : public System {
public:
    explicit AdSystem(Runtime&) {}
    ~AdSystem() override;

    int Order() const override { return -90; }  // after input, before anything that reads the frame
    void BeginFrame() override;

    /// The network; created from LoadAdSettings on first use.
    AdNetwork& network();
    const AdSettings& settings();
    /// Replaces the network (a phone build's, or a test's house network with other settings).
    void SetNetwork(std::unique_ptr<AdNetwork> network);
    /// Settings for the house network created on first use (tests); only before network() was first used.
    void SetSettings(AdSettings settings);

    /// Queues `call` for the main thread; safe from any thread.
    void Post(std::function<void()> call);
    /// Runs `work` on another thread; the function it returns runs on the main thread next frame.
    void RunInBackground(std::function<std::function<void()>()> work);

private:
    std::unique_ptr<AdNetwork> network_;
    std::unique_ptr<AdSettings> settings_;
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::future<std::function<void()>>> background_;
    std::vector<std::function<void()>> running_;  // reused between frames
};

}  // namespace engine::ads
