#pragma once
// The advertising network as the game sees it: initialise with an account configuration and a privacy
// controller, ask whether it is initialised, build a request, and load, show and dispose a splash
// advertisement that reports to a load listener and an interaction listener.
//
// The game ships one network, the local house network (HouseAdNetwork), which shows the game's own art and
// never touches the network. A phone build plugs its advertising network in behind this interface through
// AdSystem::SetNetwork: it translates the calls below into its library's, and must deliver every listener
// call through AdSystem::Post so that gameplay code only ever runs on the main thread.
#include <memory>
#include <optional>
#include <string>

namespace engine::ads {

/// The account the network issued for this game, in the order the builder takes it.
struct AdConfig {
    std::string mediaId;       ///< seven digits
    std::string mediaName;     ///< the game's title
    std::string mediaKey;      ///< 64 ASCII letters and digits; a secret: never logged in full
    bool debug = false;        ///< the network logs what it does
    std::string mediaVersion;  ///< "1"
    std::string channel;       ///< a short lower-case distribution channel
    std::string clientId;      ///< 18 lower-case letters and digits

    class Builder;
};

class AdConfig::Builder {
public:
    Builder& MediaId(std::string v) {
        c_.mediaId = std::move(v);
        return *this;
    }
    Builder& MediaName(std::string v) {
        c_.mediaName = std::move(v);
        return *this;
    }
    Builder& MediaKey(std::string v) {
        c_.mediaKey = std::move(v);
        return *this;
    }
    Builder& EnableDebug(bool v) {
        c_.debug = v;
        return *this;
    }
    Builder& MediaVersion(std::string v) {
        c_.mediaVersion = std::move(v);
        return *this;
    }
    Builder& Channel(std::string v) {
        c_.channel = std::move(v);
        return *this;
    }
    Builder& ClientId(std::string v) {
        c_.clientId = std::move(v);
        return *this;
    }
    AdConfig Build() const { return c_; }

private:
    AdConfig c_;
};

/// Answers the network's questions about which device data it may collect.
class PrivacyController {
public:
    virtual ~PrivacyController() = default;
    virtual bool mayUseLocation() const = 0;
    virtual std::optional<std::string> location() const = 0;  ///< none: no location given
    virtual bool mayReadPhoneState() const = 0;
    virtual std::string deviceImei() const = 0;
    virtual bool mayReadWifiState() const = 0;
    virtual bool mayWriteExternalStorage() const = 0;
    virtual std::optional<std::string> advertisingId() const = 0;
    virtual bool mayReadInstalledApps() const = 0;
    virtual bool mayReadAndroidId() const = 0;
    virtual std::optional<std::string> customUserProfile() const = 0;
};

/// What is asked for: an advertisement space, extra data for the network, and the user.
struct AdRequest {
    long long spaceId = 0;
    std::string extra;
    std::string userId;

    class Builder;
};

class AdRequest::Builder {
public:
    Builder& SpaceId(long long v) {
        r_.spaceId = v;
        return *this;
    }
    Builder& Extra(std::string v) {
        r_.extra = std::move(v);
        return *this;
    }
    Builder& UserId(std::string v) {
        r_.userId = std::move(v);
        return *this;
    }
    AdRequest Build() const { return r_; }

private:
    AdRequest r_;
};

class SplashAd;

/// Told whether loading failed or succeeded. Calls arrive on the main thread, in a frame's first phase.
class SplashAdLoadListener {
public:
    virtual ~SplashAdLoadListener() = default;
    /// Loading failed; `message` is empty when the network gave none.
    virtual void OnError(int code, const std::optional<std::string>& message) = 0;
    virtual void OnSplashAdLoad(SplashAd& ad) = 0;
};

/// Told what the player did with a shown advertisement. Calls arrive on the main thread.
class SplashInteractionListener {
public:
    virtual ~SplashInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdClick() = 0;
    virtual void OnAdSkip() = 0;
    virtual void OnAdTimeOver() = 0;
};

/// A full-screen advertisement shown before the game. Dispose (or destruction) takes it off the screen;
/// after Dispose no listener is called any more.
class SplashAd {
public:
    virtual ~SplashAd() = default;
    /// The advertisement kind's name, "Splash".
    virtual std::string kindName() const = 0;
    virtual void SetLoadListener(std::shared_ptr<SplashAdLoadListener> listener) = 0;
    virtual void SetInteractionListener(std::shared_ptr<SplashInteractionListener> listener) = 0;
    /// Starts loading; the load listener hears the outcome in a later frame (or never, if the network
    /// never answers).
    virtual void Load() = 0;
    /// Puts a loaded advertisement on the screen; nothing when it is not loaded or was disposed.
    virtual void Show() = 0;
    virtual void Dispose() = 0;
    virtual bool disposed() const = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    /// Starts the network with the account and the privacy answers. Failure shows in isInitialized().
    virtual void Init(const AdConfig& config, std::shared_ptr<PrivacyController> privacy) = 0;
    virtual bool isInitialized() const = 0;
    /// A splash advertisement for the request, not yet loading.
    virtual std::unique_ptr<SplashAd> CreateSplashAd(const AdRequest& request) = 0;
};

}  // namespace engine::ads
