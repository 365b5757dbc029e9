/*
 * Combines keys, controllers, touches and scripts into the state of named actions, and delivers it
 * to the registered PlayerInputs. SDL events are queued by a listener and worked off in
 * BeginFrame, after injected touches and script events. Whatever changes a key or control is
 * followed by Evaluate, which recomputes all action states and then calls the players. Presses and
 * releases are stamped with frame_, and the this-frame queries compare against that stamp. An
 * action has one id across all maps, and maps_ mirrors data_ position by position.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/input/PlayerInput.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"

namespace engine {
namespace {

// The variable exists so that the registering call runs during static initialisation.
[[maybe_unused]] const bool registered = RegisterSystem([](Runtime& rt) { return std::make_unique<InputSystem>(rt); });

constexpr const char* kScriptPrefix = "<Script>/";
constexpr Sint16 kStickInUse = 16000;  // half the axis: a resting stick's drift does not count

// Does not let a DataError out: without usable data the system still runs, with no actions. A
// missing file is a warning and a faulty one an error, told apart by the wording of LoadDefault's
// message.
InputActions LoadActions() {
    try {
        return InputActions::LoadDefault();
    } catch (const DataError& e) {
        std::string what = e.what();
        if (what.find("is missing") != std::string::npos) Log::Warning(what + "; no input actions");
        else Log::Error(what);
    }
    return {};
}

// Haptics asks this first; it finds the pad through the running game, so it never outlives what it uses.
bool RumbleActivePad(float amount, unsigned millis) {
    Runtime* rt = Runtime::CurrentOrNull();
    InputSystem* input = rt ? rt->GetSystem<InputSystem>() : nullptr;
    SDL_GameController* pad = input ? input->gamepad().active() : nullptr;
    if (!pad) return false;
    // Expects amount in 0..1: 0.5 becomes 32767 of 65535, and anything above 1 would not fit in 16
    // bits. Both motors get the same level, and SDL returns 0 on success.
    auto level = static_cast<Uint16>(amount * 0xFFFF);
    return SDL_GameControllerRumble(pad, level, level, millis) == 0;
}

}  // namespace

// controls_ has to be constructed before gamepad_, since Gamepad's constructor already adds its
// controls to it.
InputSystem::InputSystem(Runtime&) : data_(LoadActions()), gamepad_(std::make_unique<Gamepad>(controls_)) {
    Haptics::SetControllerRumble(RumbleActivePad);
    // Names first, so every map shares one id per action name.
    for (auto& m : data_.maps)
        for (auto& a : m.actions)
            if (std::find(names_.begin(), names_.end(), a.name) == names_.end()) {
                // names_ and types_ grow together; the shared index is the action's id.
                names_.push_back(a.name);
                types_.push_back(a.type);
            }
    for (auto& md : data_.maps) {
        Map map;
        map.name = md.name;
        // Translates an action id to its position in this map, or -1 when the map lacks it. With
        // maps {Move, Jump} and {Submit, Jump} the ids are Move 0, Jump 1, Submit 2, and the
        // second map's table is {-1, 1, 0}.
        map.byName.assign(names_.size(), -1);
        for (auto& ad : md.actions) {
            Action a;
            a.name = static_cast<int>(std::find(names_.begin(), names_.end(), ad.name) - names_.begin());
            a.type = ad.type;
            // Made from the action's name alone, so a scripted value reaches the action in every
            // map that has it.
            a.scriptControl = controls_.Add(kScriptPrefix + ad.name);
            for (auto& bd : ad.bindings) {
                Binding b;
                b.composite = bd.isComposite();
                if (b.composite)
                    for (int i = 0; i < 4; ++i)
                        b.parts[i] = bd.composite[i].empty() ? Source{} : Resolve(bd.composite[i]);
                else b.single = Resolve(bd.path);
                a.bindings.push_back(b);
            }
            map.byName[a.name] = static_cast<int>(map.actions.size());
            map.actions.push_back(std::move(a));
        }
        maps_.push_back(std::move(map));
    }
    pendingSdl_.reserve(64);
    touches_.reserve(16);
    players_.reserve(8);
    // The listener just copies the event into the queue, so actions do not change while SDL is
    // being polled but at a known point in BeginFrame.
    listener_ = SdlEvents::Listen([this](const SDL_Event& e) { pendingSdl_.push_back(e); });
}

// In each map that has the action, replaces the first single binding for that device, or adds one
// if there is none. With Jump on <Keyboard>/Space and <Gamepad>/buttonSouth, the prefix
// "<Keyboard>/" and the path <Keyboard>/J change the first and leave the second. The path is
// checked before anything is touched, so a refusal leaves all maps as they were.
bool InputSystem::SetBinding(std::string_view action, std::string_view devicePrefix, const std::string& path) {
    int id = ActionId(action);
    std::string error;
    if (id < 0 || types_[id] != ActionType::Button) {
        Log::Warning("Input: no button action '" + std::string(action) + "' to rebind");
        return false;
    }
    // Tested separately because IsValidPath accepts sticks, which a button action cannot use. In
    // that case error is empty and the warning ends without a reason.
    bool vectorControl = path.starts_with("<Gamepad>/") && Gamepad::IsVectorControl(path.substr(10));
    if (!path.starts_with(devicePrefix) || !InputActions::IsValidPath(path, error) || vectorControl) {
        Log::Warning("Input: cannot bind " + std::string(action) + " to '" + path + "'" +
                     (error.empty() ? "" : ": " + error));
        return false;
    }
    for (size_t m = 0; m < maps_.size(); ++m) {
        int i = maps_[m].byName[id];
        if (i < 0) continue;
        // data_ and maps_ list the same actions in the same order.
        auto& dataAction = data_.maps[m].actions[i];
        auto& bindings = maps_[m].actions[i].bindings;
        size_t b = 0;
        // The search runs on data_, which still has the paths, and the index found is used for
        // both lists. They must be changed together or later calls would replace the wrong
        // binding.
        while (b < dataAction.bindings.size() &&
               (dataAction.bindings[b].isComposite() || !dataAction.bindings[b].path.starts_with(devicePrefix)))
            ++b;
        Binding nb;
        nb.single = Resolve(path);
        if (b < dataAction.bindings.size()) {
            dataAction.bindings[b].path = path;
            bindings[b] = nb;
        } else {
            dataAction.bindings.push_back(InputBindingData{path, {}});
            bindings.push_back(nb);
        }
    }
    // The new control may be held already, or the old one may have been holding the action down.
    Evaluate();
    return true;
}

// The listener captured this, so it has to go before the object does.
InputSystem::~InputSystem() { SdlEvents::Remove(listener_); }

InputSystem::Source InputSystem::Resolve(const std::string& path) {
    // A key source holds a key index and any other source a control id, so index means nothing
    // without the flag. Add creates the control when it is new, which lets a <Touch>/ binding
    // exist before anything writes to it.
    if (path.starts_with("<Keyboard>/")) return {true, Keyboard::KeyFromName(std::string_view(path).substr(11))};
    return {false, controls_.Add(path)};
}

// ---------------------------------------------------------------- frame

void InputSystem::BeginFrame() {
    // The order of steps matters: the frame number comes first because changes are stamped with
    // it, and touches_ is emptied before injected, scripted and SDL touches are added for this
    // frame.
    frame_ = Time::frameCount();
    keyboard_.SetFrame(frame_);
    touches_.clear();
    // Touches injected between frames belong to this frame: the UI reads them after this point.
    for (auto& t : injectedTouches_) Apply(t, -1);
    injectedTouches_.clear();
    // Done before the script loop, so events on frame 1 of the section are due in this same frame.
    if (sceneJustLoaded_) ArmNextSection();
    // The events are sorted, so the first one not yet due ends the search for this frame.
    while (scriptPos_ < script_.size() && Due(script_[scriptPos_].event)) {
        const ScriptEvent& s = script_[scriptPos_++];
        Apply(s.event, s.target);
        // Evaluated after each event and not once at the end: a down and an up on the same frame
        // would otherwise cancel out and the press would be lost.
        Evaluate();
    }
    // Walked by index, with a copy of the event, so the loop holds even if the queue grows while a
    // handler runs.
    for (size_t i = 0; i < pendingSdl_.size(); ++i) {
        SDL_Event e = pendingSdl_[i];
        if (HandleSdl(e)) Evaluate();
    }
    pendingSdl_.clear();
    Evaluate();  // PlayerInputs enabled since the last frame get what is already held
}

// Just leaves a mark; the section is armed in the next BeginFrame, when the scene's first frame
// number is known.
void InputSystem::OnSceneLoaded() { sceneJustLoaded_ = true; }

// A section starts counting at the first frame of its scene, and only after the section before it did, so
// a scene that comes back later (a level reloaded on death, the title at the end) arms its own section.
void InputSystem::ArmNextSection() {
    // Cleared before the name is compared, so a load of some other scene is used up and the
    // section waits for the next load.
    sceneJustLoaded_ = false;
    if (armedSection_ >= static_cast<int>(scriptSections_.size())) return;
    if (scriptSections_[armedSection_] != runtime().activeScene().name) return;
    ++armedSection_;
    // If the scene's first frame is 500, sectionStart_ is 499, and an event on frame 1 is due at
    // 499 + 1 = 500.
    sectionStart_ = frame_ - 1;  // the scene's first frame is its frame 1, as a run's first frame is
    Log::Info("Input script: section " + std::to_string(armedSection_) + " '" + scriptSections_[armedSection_ - 1] +
              "' starts at frame " + std::to_string(frame_));
}

bool InputSystem::Due(const InputEvent& e) const {
    if (e.section == 0) return e.frame <= frame_;
    if (e.section < armedSection_) return true;  // its scene has gone: what is left of it is overdue
    // An event of a section not yet armed is not due, and since BeginFrame stops at it, everything
    // behind it waits too.
    return e.section == armedSection_ && sectionStart_ + e.frame <= frame_;
}

void InputSystem::EndFrame() {
    // Input that changes between this call and the next BeginFrame is stamped with the coming
    // frame, so WasPressedThisFrame still reports it there.
    frame_ = Time::frameCount() + 1;
    keyboard_.SetFrame(frame_);
}

bool InputSystem::HandleSdl(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat comes from a key that is already held and is not a new press.
            if (e.key.repeat) return false;
            if (e.type == SDL_KEYDOWN) NoteDevice(InputDevice::Keyboard);
            return keyboard_.SetKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST || !keyboard_.anyKeyHeld()) return false;
            keyboard_.ReleaseAll();  // keys let go elsewhere never send their key-up here
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchEvent t;
            t.pointerId = static_cast<int>(e.tfinger.fingerId);
            t.phase = e.type == SDL_FINGERDOWN ? TouchEvent::Phase::Down
                      : e.type == SDL_FINGERUP ? TouchEvent::Phase::Up
                                               : TouchEvent::Phase::Move;
            // SDL gives finger positions as fractions of the window: 0.5 across a width of 1280
            // becomes 640.
            t.position = {e.tfinger.x * static_cast<float>(Screen::width()),
                          e.tfinger.y * static_cast<float>(Screen::height())};
            t.frame = frame_;
            touches_.push_back(t);
            // Touches are kept in touches_ for others to read and feed no action directly, so
            // there is nothing to evaluate.
            return false;
        }
        case SDL_CONTROLLERBUTTONDOWN: NoteDevice(InputDevice::Gamepad); return gamepad_->Handle(e);
        case SDL_CONTROLLERAXISMOTION:
            // Decides only which device counts as in use; smaller movements still reach the
            // gamepad controls on the next line.
            if (std::abs(static_cast<int>(e.caxis.value)) > kStickInUse) NoteDevice(InputDevice::Gamepad);
            return gamepad_->Handle(e);
        // Button releases and pads being added or removed end up here without NoteDevice, since
        // none of them shows the player picking up the device.
        default: return gamepad_->Handle(e);
    }
}

void InputSystem::NoteDevice(InputDevice d) {
    if (d == lastDevice_) return;
    // Set before the handlers run, so one that reads the current device sees the new one.
    lastDevice_ = d;
    ++deviceSwitches_;
    deviceChanged.Invoke(d);
}

// ---------------------------------------------------------------- scripts and injection

void InputSystem::SetScript(InputScript script) {
    // Replaces any earlier script and starts from its beginning. Names are turned into ids once,
    // here, so playing an event needs no lookup. The events are taken in the order given, which
    // must be by section and then frame, as InputScript::Parse leaves them.
    script_.clear();
    scriptPos_ = 0;
    scriptSections_ = std::move(script.sections);
    armedSection_ = 0;
    sceneJustLoaded_ = true;  // the first section may belong to the scene already running
    std::set<std::string> warned;
    for (auto& e : script.events) {
        // The target stays -1 for touch and quit events, which Apply handles without it.
        ScriptEvent s{std::move(e), -1};
        if (s.event.kind == InputEvent::Kind::Action) {
            s.target = controls_.Find(kScriptPrefix + s.event.name);
            if (s.target < 0) {
                if (warned.insert(s.event.name).second)
                    Log::Warning("Input script: no action '" + s.event.name +
                                 "' in assets/input.yaml; its lines are skipped");
                continue;
            }
        } else if (s.event.kind == InputEvent::Kind::Key) {
            s.target = Keyboard::KeyFromName(s.event.name);
            if (s.target < 0) {
                // The "key " prefix keeps a key and an action of the same name apart, so each gets
                // its own warning.
                if (warned.insert("key " + s.event.name).second)
                    Log::Warning("Input script: unknown key '" + s.event.name + "'; its lines are skipped");
                continue;
            }
        }
        script_.push_back(std::move(s));
    }
}

// Does not evaluate; that is left to the caller. The target is a control id for an action and a
// key index for a key.
void InputSystem::Apply(const InputEvent& e, int target) {
    switch (e.kind) {
        // The value stays until something sets it again: "120 Jump 1" holds Jump down until a
        // later line such as "125 Jump 0".
        case InputEvent::Kind::Action: controls_.Set(target, e.value); break;
        case InputEvent::Kind::Key:
            if (e.phase == InputEvent::Phase::Down) NoteDevice(InputDevice::Keyboard);
            keyboard_.SetKey(target, e.phase == InputEvent::Phase::Down);
            break;
        case InputEvent::Kind::Quit:
            Log::Info("Input script: quit at frame " + std::to_string(frame_));
            runtime().RequestQuit();
            break;
        case InputEvent::Kind::Touch: {
            TouchEvent t;
            t.pointerId = e.touchId;
            t.phase = e.phase == InputEvent::Phase::Down ? TouchEvent::Phase::Down
                      : e.phase == InputEvent::Phase::Up ? TouchEvent::Phase::Up
                                                         : TouchEvent::Phase::Move;
            t.position = e.value;
            t.frame = frame_;
            touches_.push_back(t);
            break;
        }
    }
}

void InputSystem::Inject(const InputEvent& e) {
    // BeginFrame empties touches_, so a touch added there directly could vanish before it was
    // read. It waits in its own list until then, while the other kinds take effect at once.
    if (e.kind == InputEvent::Kind::Touch) {
        injectedTouches_.push_back(e);
        return;
    }
    int target = -1;
    if (e.kind == InputEvent::Kind::Action) {
        target = controls_.Find(kScriptPrefix + e.name);
        if (target < 0) {
            Log::Warning("Input: no action '" + e.name + "' to inject");
            return;
        }
    } else if (e.kind == InputEvent::Kind::Key) {
        target = Keyboard::KeyFromName(e.name);
        if (target < 0) {
            Log::Warning("Input: unknown key '" + e.name + "'");
            return;
        }
    }
    Apply(e, target);
    Evaluate();
}

// Like a scripted action, the value holds until another one is injected, so a press needs a second
// call with zero to end it.
void InputSystem::InjectAction(std::string_view action, Vec2 value) {
    InputEvent e;
    e.kind = InputEvent::Kind::Action;
    e.name = std::string(action);
    e.value = value;
    e.isVector = value.y != 0;
    e.frame = frame_;
    Inject(e);
}

void InputSystem::InjectKey(std::string_view key, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.name = std::string(key);
    e.phase = down ? InputEvent::Phase::Down : InputEvent::Phase::Up;
    e.frame = frame_;
    Inject(e);
}

// ---------------------------------------------------------------- controls

int InputSystem::ControlId(std::string_view path) {
    // Returns an id worth keeping for repeated SetControl calls, or -1 after logging why. A valid
    // path that is new gets its control created.
    std::string p(path);
    std::string error;
    if (!InputActions::IsValidPath(p, error)) {
        Log::Warning("Input: " + error);
        return -1;
    }
    if (p.starts_with("<Keyboard>/")) {
        Log::Warning("Input: keys are set through key events, not SetControl ('" + p + "')");
        return -1;
    }
    return controls_.Add(p);
}

void InputSystem::SetControl(int id, Vec2 value) {
    // Also catches the -1 from ControlId, which has already logged the reason.
    if (id < 0 || id >= controls_.size()) return;
    if (controls_.Set(id, value)) Evaluate();
}

void InputSystem::SetControl(std::string_view path, Vec2 value) {
    // A path already in the table skips the checks in ControlId. That includes the <Script>/
    // paths, which IsValidPath would refuse as an unknown device.
    int id = controls_.Find(path);
    if (id < 0) id = ControlId(path);
    SetControl(id, value);
}

Vec2 InputSystem::ReadControl(std::string_view path) const {
    if (path.starts_with("<Keyboard>/")) return {keyboard_.IsHeld(path.substr(11)) ? 1.f : 0.f, 0};
    // For an unknown path Find gives -1 and Get turns that into zero.
    return controls_.Get(controls_.Find(path));
}

// ---------------------------------------------------------------- actions

float InputSystem::Actuation(Source s) const {
    // A negative index counts as not pressed.
    if (s.index < 0) return 0;
    if (s.isKey) return keyboard_.IsHeld(s.index) ? 1.f : 0.f;
    // The length makes any control usable as a button: a trigger gives its x, and a stick how far
    // it is pushed in whatever direction.
    return controls_.Get(s.index).Length();
}

Vec2 InputSystem::VectorOf(const Action& a) const {
    // The binding moved furthest wins, so a resting stick does not mask a held key.
    Vec2 best = controls_.Get(a.scriptControl);
    // Squared lengths order the same way and need no root. The scripted value is the starting
    // point, and a binding has to be strictly longer to replace the best so far, so on a tie the
    // earlier one stays.
    float bestLen = best.SqrLength();
    for (auto& b : a.bindings) {
        Vec2 v;
        if (b.composite) {
            // Right minus left and up minus down, so opposite keys cancel. Up and right give (1,
            // 1), shortened to about (0.71, 0.71); partly pressed parts that stay within length 1
            // are kept as they are.
            v = {Actuation(b.parts[3]) - Actuation(b.parts[2]), Actuation(b.parts[0]) - Actuation(b.parts[1])};
            if (v.SqrLength() > 1) v = v.Normalized();
        } else if (b.single.isKey) {
            // A lone key on a vector action can only push x to 1.
            v = {Actuation(b.single), 0};
        } else {
            v = controls_.Get(b.single.index);
        }
        if (v.SqrLength() > bestLen) {
            best = v;
            bestLen = v.SqrLength();
        }
    }
    return best;
}

void InputSystem::UpdateActions() {
    // All maps are kept up to date, not just the current one, so a switch finds correct states and
    // does not turn a held key into a new press.
    for (auto& m : maps_) {
        for (auto& a : m.actions) {
            Vec2 value;
            bool pressed;
            if (a.type == ActionType::Button) {
                float v = controls_.Get(a.scriptControl).x;
                // The strongest source wins. Reading single is enough because ReadBinding refuses
                // composites for button actions and SetBinding adds single controls.
                for (auto& b : a.bindings) v = std::max(v, Actuation(b.single));
                value = {v, 0};
                pressed = v > 0.5f;
            } else {
                value = VectorOf(a);
                // 0.25 is 0.5 squared, the same threshold as for buttons.
                pressed = value.SqrLength() > 0.25f;
            }
            ActionState& s = a.state;
            s.value = value;
            // The stamps move only when the state flips. A press and release within one frame both
            // get that frame's number, so both this-frame queries answer true although pressed is
            // already false.
            if (pressed != s.pressed) {
                s.pressed = pressed;
                (pressed ? s.pressFrame : s.releaseFrame) = frame_;
            }
        }
    }
}

void InputSystem::Evaluate() {
    // A call from inside a handler just asks for another pass. Starting a nested delivery would
    // walk players_ while the outer loop is still in it.
    if (evaluating_) {
        dirty_ = true;
        return;
    }
    evaluating_ = true;
    // A handler that changes input (a map switch, a control) gets its change delivered in another pass;
    // the cap stops two handlers that keep toggling each other.
    for (int pass = 0; pass < 8; ++pass) {
        // Cleared before the pass, so that a change made during it is noticed afterwards.
        dirty_ = false;
        UpdateActions();
        // Walked by index because a handler may register another player, which can move the
        // vector's storage; the new one is reached in the same pass.
        for (size_t i = 0; i < players_.size(); ++i)
            if (players_[i]) players_[i]->Deliver(*this);
        if (!dirty_) break;
    }
    evaluating_ = false;
    // Drops the slots Unregister emptied, now that nobody is walking the list.
    std::erase(players_, nullptr);
}

const InputSystem::Action* InputSystem::Find(int map, int action) const {
    // A negative map means the current one. The result is null for an unknown map or action and
    // for an action this map lacks, which the queries below turn into false or zero.
    if (map < 0) map = currentMap_;
    if (map >= static_cast<int>(maps_.size()) || action < 0 || action >= actionCount()) return nullptr;
    int i = maps_[map].byName[action];
    return i < 0 ? nullptr : &maps_[map].actions[i];
}

const InputSystem::ActionState* InputSystem::State(int map, int action) const {
    const Action* a = Find(map, action);
    return a ? &a->state : nullptr;
}

bool InputSystem::IsPressed(int action, int map) const {
    const Action* a = Find(map, action);
    return a && a->state.pressed;
}

Vec2 InputSystem::ReadValue(int action, int map) const {
    const Action* a = Find(map, action);
    return a ? a->state.value : Vec2{};
}

bool InputSystem::WasPressedThisFrame(int action, int map) const {
    const Action* a = Find(map, action);
    // frame_ already points to the next frame once EndFrame has run, so ask between BeginFrame and
    // EndFrame.
    return a && a->state.pressFrame == frame_;
}

bool InputSystem::WasReleasedThisFrame(int action, int map) const {
    const Action* a = Find(map, action);
    return a && a->state.releaseFrame == frame_;
}

int InputSystem::ActionId(std::string_view action) const {
    // Compares names one by one; keep the id for code that runs every frame.
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == action) return static_cast<int>(i);
    return -1;
}

int InputSystem::MapIndex(std::string_view map) const {
    for (size_t i = 0; i < maps_.size(); ++i)
        if (maps_[i].name == map) return static_cast<int>(i);
    return -1;
}

const std::string& InputSystem::MapName(int map) const {
    // A static empty string, so that a reference can be returned for an index out of range.
    static const std::string none;
    return map >= 0 && map < static_cast<int>(maps_.size()) ? maps_[map].name : none;
}

const std::string& InputSystem::currentActionMap() const { return MapName(currentMap_); }

bool InputSystem::SwitchCurrentActionMap(std::string_view map) {
    int i = MapIndex(map);
    if (i < 0) {
        Log::Warning("Input: no action map '" + std::string(map) + "'");
        return false;
    }
    // Changes what a negative map means in Find and leaves the action states alone. An unknown
    // name returns earlier and keeps the current map.
    currentMap_ = i;
    return true;
}

void InputSystem::Register(PlayerInput* p) {
    // Registering twice has no effect, so a player gets one delivery per pass.
    if (std::find(players_.begin(), players_.end(), p) == players_.end()) players_.push_back(p);
}

void InputSystem::Unregister(PlayerInput* p) {
    auto it = std::find(players_.begin(), players_.end(), p);
    if (it == players_.end()) return;
    // Erasing here would shift the later players down by one, and the loop would skip the next.
    if (evaluating_) *it = nullptr;  // the delivery loop is walking the list
    else players_.erase(it);
}

}  // namespace engine
