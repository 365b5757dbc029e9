/*
 * Carries a splash from Load through Show to Dispose, keeping its progress in a State that queued
 * callbacks share. Load answers in a later frame through FailLater or the background queue; Show
 * needs a finished load, spawns the creative and forwards what its HouseAdView reports to the
 * interaction listener. Queued calls check live() when they run, not when they were queued, so
 * disposal silences answers already on their way.
 */
#include "engine/platform/ads/HouseSplashAd.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/ads/AdSystem.h"
#include "engine/platform/ads/HouseAdNetwork.h"
#include "engine/platform/ads/HouseAdView.h"

namespace engine::ads {

// Shared with the calls queued on the main thread, which may outlive the advertisement object.
struct HouseSplashAd::State {
    SplashAd* ad = nullptr;  // cleared when the advertisement goes
    bool disposed = false;
    bool loading = false;
    bool loaded = false;
    bool shown = false;
    std::shared_ptr<SplashAdLoadListener> loadListener;
    std::shared_ptr<SplashInteractionListener> interaction;
    std::shared_ptr<Template> creative;
    Ref<SceneObject> view;

    bool live() const { return ad && !disposed; }
};

HouseSplashAd::HouseSplashAd(AdSystem& system, HouseAdSettings settings, AdRequest request, bool networkReady,
                             bool debug)
    : system_(system),
      settings_(std::move(settings)),
      request_(std::move(request)),
      networkReady_(networkReady),
      debug_(debug),
      state_(std::make_shared<State>()) {
    state_->ad = this;
}

// Dispose drops the view and listeners; clearing ad then keeps a queued call that still holds the
// State from reaching this object.
HouseSplashAd::~HouseSplashAd() {
    Dispose();
    state_->ad = nullptr;
}

void HouseSplashAd::SetLoadListener(std::shared_ptr<SplashAdLoadListener> listener) {
    state_->loadListener = std::move(listener);
}

void HouseSplashAd::SetInteractionListener(std::shared_ptr<SplashInteractionListener> listener) {
    state_->interaction = std::move(listener);
}

bool HouseSplashAd::disposed() const { return state_->disposed; }

// The listener is looked up when the call runs, so one set after Load but before the next
// BeginFrame still hears the error.
void HouseSplashAd::FailLater(int code, std::optional<std::string> message) {
    system_.Post([state = state_, code, message = std::move(message)] {
        if (state->live() && state->loadListener) state->loadListener->OnError(code, message);
    });
}

void HouseSplashAd::Load() {
    State& s = *state_;
    if (s.disposed || s.loading || s.loaded) return;
    s.loading = true;
    // This check and the next come before the mode, so a splash from an unready network reports
    // kErrorNotInitialised even in load-fails or never-loads.
    if (!networkReady_) return FailLater(HouseAdNetwork::kErrorNotInitialised, "the network is not initialised");
    if (request_.spaceId <= 0) return FailLater(HouseAdNetwork::kErrorNoCreative, "no advertisement space given");
    switch (settings_.mode) {
        case HouseAdMode::NeverLoads:
            if (debug_) Log::Info("House ads: the splash will never answer (house mode never-loads)");
            return;
        case HouseAdMode::LoadFails:
            return FailLater(HouseAdNetwork::kErrorRefused, "no advertisement today (house mode load-fails)");
        case HouseAdMode::LoadFailsSilently: return FailLater(HouseAdNetwork::kErrorRefused, std::nullopt);
        default: break;
    }
    // The creative is read on the main thread (asset loading is not thread-safe); the answer comes in the next
    // frame through the background queue, as a network's would.
    system_.RunInBackground([state = state_, creative = settings_.creative] {
        return std::function<void()>([state, creative] {
            if (!state->live()) return;
            std::string error;
            state->creative = Assets::Load<Template>(creative, error);
            state->loading = false;
            if (!state->creative) {
                if (state->loadListener)
                    state->loadListener->OnError(HouseAdNetwork::kErrorNoCreative,
                                                 "creative " + creative + ": " + error);
                return;
            }
            // Set before the listener is told, so it can call Show from inside OnSplashAdLoad.
            state->loaded = true;
            if (state->loadListener) state->loadListener->OnSplashAdLoad(*state->ad);
        });
    });
}

void HouseSplashAd::Show() {
    State& s = *state_;
    if (!s.live() || !s.loaded || s.shown) return;
    SceneObject* root = Spawn(*s.creative, Vec3{0, 0, 0});
    // The failure goes to the load listener, and shown stays false, so a later Show tries again.
    if (!root) {
        FailLater(HouseAdNetwork::kErrorNoCreative, "creative " + settings_.creative + " cannot be built");
        return;
    }
    s.shown = true;
    s.view = Ref<SceneObject>(root);
    HouseAdView* view = root->GetComponent<HouseAdView>();
    if (!view) view = root->AddComponent<HouseAdView>();
    view->Begin(settings_.seconds, [sys = &system_, state = state_](HouseAdView::Outcome outcome) {
        sys->Post([state, outcome] {
            if (!state->live() || !state->interaction) return;
            switch (outcome) {
                case HouseAdView::Outcome::Click: state->interaction->OnAdClick(); break;
                case HouseAdView::Outcome::Skip: state->interaction->OnAdSkip(); break;
                case HouseAdView::Outcome::TimeOver: state->interaction->OnAdTimeOver(); break;
            }
        });
    });
    // Begin reports nothing itself, so this is queued ahead of any click or ending and the
    // listener hears OnAdShow first.
    system_.Post([state = state_] {
        if (state->live() && state->interaction) state->interaction->OnAdShow();
    });
}

void HouseSplashAd::Dispose() {
    State& s = *state_;
    if (s.disposed) return;
    s.disposed = true;
    // Released now because queued calls may keep the State, and with it the listeners, alive for
    // longer.
    s.loadListener.reset();
    s.interaction.reset();
    if (s.view)
        if (Runtime* rt = Runtime::CurrentOrNull()) rt->Destroy(s.view.get());
    s.view = nullptr;
}

}  // namespace engine::ads
