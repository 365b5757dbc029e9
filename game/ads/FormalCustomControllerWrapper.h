/*
 * Refuses each permission the network asks about and supplies no value for the data behind it. The
 * replies are constants, so they do not depend on the manager or on when they are asked.
 */
#pragma once
// The game's answers to the advertising network's privacy questions: it may collect no device data at all.
#include "engine/core/Object.h"
#include "engine/platform/ads/AdNetwork.h"

class AdManager;

class FormalCustomControllerWrapper : public engine::ads::PrivacyController {
public:
    explicit FormalCustomControllerWrapper(AdManager* manager) : example(manager) {}
    bool mayUseLocation() const override { return false; }
    // Pairs with the refusal above: nullopt states that no location is given. Change the two
    // together, or the permission and the data will disagree.
    std::optional<std::string> location() const override { return std::nullopt; }
    bool mayReadPhoneState() const override { return false; }
    std::string deviceImei() const override { return ""; }
    bool mayReadWifiState() const override { return false; }
    bool mayWriteExternalStorage() const override { return false; }
    std::optional<std::string> advertisingId() const override { return std::nullopt; }
    bool mayReadInstalledApps() const override { return false; }
    bool mayReadAndroidId() const override { return false; }
    std::optional<std::string> customUserProfile() const override { return std::nullopt; }

    engine::Ref<AdManager> example;
};
