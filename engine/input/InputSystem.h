#pragma once
// InputSystem: turns devices into named actions. In step 1 of every frame it applies the input script's
// events for this frame (Time::frameCount()) and the SDL events gathered by SdlEvents since the last frame
// (keys, game controllers, fingers), one event at a time, and after each one updates every action of every
// map and delivers the changes to the enabled PlayerInput components (OnJump(InputValue) ...). So a key
// pressed and released between two frames still delivers its press and its release.
//
// On-screen controls write into the same controls by path (SetControl("<Touch>/jump", 1)), so a handler
// cannot tell a touch from a key. SetControl, Inject and script lines apply at once; a change made inside a
// handler is delivered after that handler returns. Every call here may also run inside a physics callback
// (those run after the physics step), and then the handlers it reaches run there too.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputControls.h"
#include "engine/input/InputScript.h"
#include "engine/input/Keyboard.h"

union SDL_Event;

namespace engine {

class PlayerInput;

/// The kind of device the player used last: it decides whether the touch layer shows and which controls
/// the prompts name. Mouse clicks and input-script action lines belong to no device.
enum class InputDevice { None, Keyboard, Gamepad, Touch };

/// A finger (or scripted touch) event kept for the UI layer. SDL finger ids are the pointer ids.
struct TouchEvent {
    enum class Phase { Down, Move, Up };
    int pointerId = 0;
    Phase phase = Phase::Down;
    Vec2 position;  ///< screen pixels, origin at the top-left corner, y down
    int frame = 0;
};

class InputSystem : public System {
public:
    explicit InputSystem(Runtime& rt);
    ~InputSystem() override;

    int Order() const override { return -100; }  // devices first: everyone else reads actions in step 1
    void BeginFrame() override;
    void EndFrame() override;
    void OnSceneLoaded() override;

    // ---- scripts and tests ----
    /// Replaces the input script; its events apply in the frames they name (a frame already past applies
    /// in the next frame). Unknown action or key names are logged once and skipped.
    void SetScript(InputScript script);
    /// Applies one event now, whatever its frame (tests, tools); a touch reaches the UI in the next frame.
    void Inject(const InputEvent& e);
    /// Shorthands for Inject: an action's value, a key.
    void InjectAction(std::string_view action, Vec2 value);
    void InjectAction(std::string_view action, float value) { InjectAction(action, Vec2{value, 0}); }
    void InjectKey(std::string_view key, bool down);

    // ---- controls (the touch layer writes here) ----
    /// Id of a control path for SetControl; -1 (logged) when the path is malformed.
    int ControlId(std::string_view path);
    /// Sets a control's value (buttons in x); delivered to handlers at once.
    void SetControl(int id, Vec2 value);
    void SetControl(std::string_view path, Vec2 value);
    void SetControl(std::string_view path, float value) { SetControl(path, Vec2{value, 0}); }
    Vec2 ReadControl(std::string_view path) const;

    // ---- actions ----
    /// Id of an action name (shared by every map that has an action of that name); -1 when unknown.
    int ActionId(std::string_view action) const;
    /// Index of a map by name; -1 when unknown.
    int MapIndex(std::string_view map) const;
    /// Action state in a map (-1: the current map). An action the map lacks reads as released and zero.
    bool IsPressed(int action, int map = -1) const;
    Vec2 ReadValue(int action, int map = -1) const;
    bool WasPressedThisFrame(int action, int map = -1) const;
    bool WasReleasedThisFrame(int action, int map = -1) const;
    bool IsPressed(std::string_view action) const { return IsPressed(ActionId(action)); }
    Vec2 ReadValue(std::string_view action) const { return ReadValue(ActionId(action)); }
    bool WasPressedThisFrame(std::string_view action) const { return WasPressedThisFrame(ActionId(action)); }
    bool WasReleasedThisFrame(std::string_view action) const { return WasReleasedThisFrame(ActionId(action)); }

    /// The map the queries above read; PlayerInput switches it along with its own.
    const std::string& currentActionMap() const;
    /// False (logged) when there is no such map.
    bool SwitchCurrentActionMap(std::string_view map);
    const InputActions& actions() const { return data_; }
    /// Rebinds a button action: in every map with an action of that name, the first single binding whose
    /// path starts with `devicePrefix` ("<Keyboard>/", "<Gamepad>/") becomes `path`, or `path` is added when
    /// there is none. actions() shows the change. False (logged) for an unknown action, a vector action or
    /// a malformed path; nothing changes then. Not from inside an input handler's delivery.
    bool SetBinding(std::string_view action, std::string_view devicePrefix, const std::string& path);

    Keyboard& keyboard() { return keyboard_; }
    const Keyboard& keyboard() const { return keyboard_; }
    Gamepad& gamepad() { return *gamepad_; }
    /// Touch events of this frame, in order (cleared when the next frame starts).
    const std::vector<TouchEvent>& PendingTouches() const { return touches_; }
    /// The frame whose input is being gathered (the coming frame between two frames).
    int inputFrame() const { return frame_; }

    // ---- last device used ----
    /// A key press (SDL or script), a pad button or a stick pushed past half way, a finger going down.
    InputDevice lastDevice() const { return lastDevice_; }
    /// Counts the switches of lastDevice, so a reader can tell a new switch from an old one.
    int deviceSwitches() const { return deviceSwitches_; }
    /// Records a use of a device; the event system calls it for fingers.
    void NoteDevice(InputDevice d);
    /// Raised with the new device when it changes.
    Event<InputDevice> deviceChanged;

    // ---- PlayerInput's side ----
    struct ActionState {
        Vec2 value;
        bool pressed = false;
        int pressFrame = -1;
        int releaseFrame = -1;
    };
    /// State of an action name in a map; nullptr when the map has no action of that name.
    const ActionState* State(int map, int action) const;
    ActionType TypeOf(int action) const { return types_[action]; }
    int actionCount() const { return static_cast<int>(names_.size()); }
    const std::string& ActionName(int action) const { return names_[action]; }
    const std::string& MapName(int map) const;
    void Register(PlayerInput* p);
    void Unregister(PlayerInput* p);
    /// Asks for another delivery pass: now when outside one, after the current one when inside.
    void Evaluate();

private:
    struct Source {
        bool isKey = false;
        int index = -1;  // key or control id; -1: unbound
    };
    struct Binding {
        bool composite = false;
        Source single;
        Source parts[4];  // up, down, left, right
    };
    struct Action {
        int name = -1;
        ActionType type = ActionType::Button;
        std::vector<Binding> bindings;
        int scriptControl = -1;  // "<Script>/NAME": input-script lines and InjectAction
        ActionState state;
    };
    struct Map {
        std::string name;
        std::vector<Action> actions;
        std::vector<int> byName;  // action name id -> index in actions, or -1
    };
    struct ScriptEvent {
        InputEvent event;
        int target = -1;  // control id for actions, key for keys
    };

    Source Resolve(const std::string& path);
    float Actuation(Source s) const;
    Vec2 VectorOf(const Action& a) const;
    void UpdateActions();
    void Apply(const InputEvent& e, int target);
    bool Due(const InputEvent& e) const;
    void ArmNextSection();
    bool HandleSdl(const SDL_Event& e);
    const Action* Find(int map, int action) const;

    InputActions data_;
    InputControls controls_;
    Keyboard keyboard_;
    std::unique_ptr<Gamepad> gamepad_;
    std::vector<std::string> names_;
    std::vector<ActionType> types_;
    std::vector<Map> maps_;
    int currentMap_ = 0;
    std::vector<ScriptEvent> script_;
    size_t scriptPos_ = 0;
    std::vector<std::string> scriptSections_;
    int armedSection_ = 0;  // the section whose frames are counting; 0 before the first
    int sectionStart_ = 0;  // the frame before the armed section's scene first ran
    bool sceneJustLoaded_ = false;
    std::vector<SDL_Event> pendingSdl_;
    std::vector<TouchEvent> touches_;
    std::vector<InputEvent> injectedTouches_;
    std::vector<PlayerInput*> players_;
    int listener_ = 0;
    int frame_ = 1;
    bool evaluating_ = false;
    bool dirty_ = false;
    InputDevice lastDevice_ = InputDevice::None;
    int deviceSwitches_ = 0;
};

}  // namespace engine
