#pragma once
// EngineFixture: boots the engine headless for one test. Scenes come from inline YAML or from assets/;
// time moves by whole frames of one fixed step each (the virtual clock), so results are exact.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Recorder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace gctest {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Runtime& rt() { return *runtime_; }
    /// Builds a scene from YAML text and makes it active; a refused file throws engine::DataError.
    void LoadSceneText(const std::string& yaml, const std::string& name = "Inline");
    /// Loads a scene of assets/scenes by name (or a build index as text) at once.
    void LoadScene(const std::string& nameOrIndex);
    /// Runs n frames of exactly one fixed step each.
    void Frames(int n = 1);
    /// Runs frames until at least `seconds` of game time passed.
    void Seconds(float seconds);
    /// Runs n fixed steps without the rest of the frame.
    void FixedSteps(int n = 1);

    /// An object by path ("A/B") or, failing that, by name; includes inactive objects.
    engine::SceneObject* Find(std::string_view pathOrName) const;
    template <class T> T* Get(std::string_view pathOrName) const {
        engine::SceneObject* o = Find(pathOrName);
        return o ? o->GetComponent<T>() : nullptr;
    }

    const std::vector<engine::LogEntry>& logs() const { return *logs_; }
    /// Messages logged at a level (all levels when none given).
    std::vector<std::string> Messages(std::optional<engine::LogLevel> level = std::nullopt) const;
    bool Logged(std::string_view text, std::optional<engine::LogLevel> level = std::nullopt) const;
    std::vector<std::string> Errors() const { return Messages(engine::LogLevel::Error); }

    /// Sounds played, haptics fired and scenes loaded during the test.
    const std::vector<engine::PlayedSound>& sounds() const { return runtime_->recorder().sounds; }
    const std::vector<std::string>& haptics() const { return runtime_->recorder().haptics; }
    const std::vector<std::string>& scenesLoaded() const { return runtime_->recorder().scenesLoaded; }

    /// Options for the runtime, set before SetUp runs (in a derived fixture's constructor).
    engine::RuntimeOptions options;

private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::shared_ptr<std::vector<engine::LogEntry>> logs_ = std::make_shared<std::vector<engine::LogEntry>>();
    int sink_ = 0;
};

}  // namespace gctest
