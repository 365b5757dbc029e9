/*
 * Reads action maps from YAML into plain data and refuses the first mistake with its position.
 * LoadDefault finds the file, Load reads it whole and Parse walks the maps, their actions and
 * their bindings, with ReadBinding and ReadPath checking the innermost parts. Parse returns a
 * result once everything has passed, so a caller gets either complete data or an exception.
 * IsValidPath holds the rules for control paths and reports by return value, so it also serves
 * code that checks a path at run time.
 */
#include "engine/input/InputActions.h"

#include <fstream>
#include <set>
#include <sstream>

#include <yaml-cpp/yaml.h>

#include "engine/data/Asset.h"
#include "engine/data/DataError.h"
#include "engine/data/YamlParse.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"

namespace engine {
namespace {

// The text in what completes the message "expected ...", so it should read as a noun phrase.
std::string Scalar(const YAML::Node& n, const std::string& file, const char* what) {
    if (!n.IsScalar()) throw DataError::At(file, n, std::string("expected ") + what);
    return n.Scalar();
}

std::string ReadPath(const YAML::Node& n, const std::string& file) {
    std::string path = Scalar(n, file, "a control path like <Keyboard>/Space");
    std::string error;
    if (!InputActions::IsValidPath(path, error)) throw DataError::At(file, n, error);
    return path;
}

// Needs the action's type up front: a button action takes single controls with one value, while a
// vector action may also take a composite. A button bound to <Gamepad>/leftStick is refused here,
// since IsValidPath accepts that path as an existing control.
InputBindingData ReadBinding(const YAML::Node& n, ActionType type, const std::string& file) {
    InputBindingData b;
    if (n.IsScalar()) {
        b.path = ReadPath(n, file);
        if (type == ActionType::Button && b.path.starts_with("<Gamepad>/") &&
            Gamepad::IsVectorControl(b.path.substr(10)))
            throw DataError::At(file, n, "a button action cannot be bound to the vector control '" + b.path + "'");
        return b;
    }
    if (!n.IsMap()) throw DataError::At(file, n, "a binding is a control path or {up, down, left, right}");
    if (type != ActionType::Vector)
        throw DataError::At(file, n, "only vector actions take {up, down, left, right} bindings");
    static const char* parts[] = {"up", "down", "left", "right"};
    // Checked before the parts are read, so a misspelt part such as "rihgt" is reported instead of
    // being silently left out.
    for (auto it = n.begin(); it != n.end(); ++it) {
        std::string key = it->first.Scalar();
        bool known = false;
        for (auto* p : parts) known |= key == p;
        if (!known) throw DataError::At(file, it->first, "unknown part '" + key + "' (expected up, down, left, right)");
    }
    bool any = false;
    // The index order up, down, left, right is fixed: InputSystem::VectorOf subtracts parts by
    // these positions. A part that is not given keeps an empty path.
    for (int i = 0; i < 4; ++i) {
        if (auto p = n[parts[i]]) {
            b.composite[i] = ReadPath(p, file);
            any = true;
        }
    }
    if (!any) throw DataError::At(file, n, "a composite binding needs at least one of up, down, left, right");
    return b;
}

}  // namespace

const InputActionData* ActionMapData::Find(const std::string& action) const {
    // The returned pointer goes into the vector, so it is good only until actions is changed.
    for (auto& a : actions)
        if (a.name == action) return &a;
    return nullptr;
}

const ActionMapData* InputActions::Find(const std::string& map) const {
    for (auto& m : maps)
        if (m.name == map) return &m;
    return nullptr;
}

bool InputActions::IsValidPath(const std::string& path, std::string& error) {
    // The first slash ends the device. In "<Gamepad>/dpad/up" it is at 9, so the device is the 7
    // characters from 1, "Gamepad", and the control is everything after the slash, "dpad/up".
    auto slash = path.find('/');
    if (path.empty() || path[0] != '<' || slash == std::string::npos || slash < 2 || path[slash - 1] != '>' ||
        slash + 1 >= path.size()) {
        error = "'" + path + "' is not a control path like <Keyboard>/Space";
        return false;
    }
    std::string device = path.substr(1, slash - 2);
    std::string control = path.substr(slash + 1);
    // Keys and gamepad controls are checked against known names. Touch accepts any non-empty name,
    // because the on-screen controls have no fixed list here. The error text is written only on
    // the way to returning false.
    if (device == "Keyboard") {
        if (Keyboard::KeyFromName(control) < 0) {
            error = "unknown key '" + control + "'";
            return false;
        }
    } else if (device == "Gamepad") {
        if (!Gamepad::IsControlName(control)) {
            error = "unknown gamepad control '" + control + "'";
            return false;
        }
    } else if (device != "Touch") {
        error = "unknown device '<" + device + ">' (expected <Keyboard>, <Gamepad> or <Touch>)";
        return false;
    }
    return true;
}

InputActions InputActions::Parse(const std::string& text, const std::string& file) {
    YAML::Node doc = ParseYamlText(text, file);
    if (!doc.IsMap() || !doc["maps"] || !doc["maps"].IsMap())
        throw DataError::At(file, doc, "input.yaml needs a map 'maps'");
    // Any other top-level key is an error, so a misspelt one cannot be overlooked.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it->first.Scalar() != "maps")
            throw DataError::At(file, it->first, "unknown key '" + it->first.Scalar() + "'");
    InputActions out;
    std::set<std::string> mapNames;
    YAML::Node mapsNode = doc["maps"];
    for (auto m = mapsNode.begin(); m != mapsNode.end(); ++m) {
        ActionMapData map;
        map.name = Scalar(m->first, file, "a map name");
        if (!mapNames.insert(map.name).second)
            throw DataError::At(file, m->first, "map '" + map.name + "' is listed twice");
        if (!m->second.IsMap()) throw DataError::At(file, m->second, "a map lists its actions by name");
        std::set<std::string> actionNames;
        YAML::Node mapNode = m->second;
        for (auto a = mapNode.begin(); a != mapNode.end(); ++a) {
            InputActionData action;
            action.name = Scalar(a->first, file, "an action name");
            if (!actionNames.insert(action.name).second)
                throw DataError::At(file, a->first,
                                    "action '" + action.name + "' is listed twice in map '" + map.name + "'");
            YAML::Node body = a->second;
            if (!body.IsMap()) throw DataError::At(file, body, "an action is {type: button|vector, bindings: [...]}");
            // Keys are checked before either is used, so a misspelt "binding" is an error and not
            // an action without bindings.
            for (auto k = body.begin(); k != body.end(); ++k) {
                std::string key = k->first.Scalar();
                if (key != "type" && key != "bindings")
                    throw DataError::At(file, k->first, "unknown key '" + key + "'");
            }
            // Read before the bindings whatever their order in the file, because ReadBinding
            // checks each one against the type. Without a type the action stays a button.
            if (auto t = body["type"]) {
                std::string type = Scalar(t, file, "button or vector");
                if (type == "button") action.type = ActionType::Button;
                else if (type == "vector") action.type = ActionType::Vector;
                else throw DataError::At(file, t, "unknown action type '" + type + "' (expected button or vector)");
            }
            // Bindings are optional. An action without any can still be driven by an input script
            // through its <Script>/ control.
            if (auto b = body["bindings"]) {
                if (!b.IsSequence()) throw DataError::At(file, b, "'bindings' is a list");
                for (auto x : b) action.bindings.push_back(ReadBinding(x, action.type, file));
            }
            map.actions.push_back(std::move(action));
        }
        out.maps.push_back(std::move(map));
    }
    if (out.maps.empty()) throw DataError::At(file, doc["maps"], "input.yaml needs at least one action map");
    // One name means one kind of action in every map, so handlers always get the same kind of value.
    for (auto& m : out.maps)
        for (auto& a : m.actions)
            for (auto& other : out.maps)
                if (auto* o = other.Find(a.name); o && o->type != a.type)
                    throw DataError::At(file, 1, 1,
                                        "action '" + a.name + "' is a button in one map and a vector in another");
    // From here on map names are unique, action names are unique within a map, and a name has one
    // type across all maps. InputSystem relies on the last when it stores a single type per name.
    return out;
}

InputActions InputActions::Load(const std::string& path, const std::string& displayName) {
    std::ifstream f(path);
    if (!f) throw DataError(displayName + ":1:1: cannot open the input actions file");
    std::stringstream ss;
    ss << f.rdbuf();
    return Parse(ss.str(), displayName);
}

InputActions InputActions::LoadDefault() {
    std::string error;
    std::string path = Assets::ResolvePath("input.yaml", error);
    // InputSystem's LoadActions looks for the words "is missing" to log a warning instead of an
    // error, so keep the two in step.
    if (path.empty()) throw DataError("assets/input.yaml:1:1: the input actions file is missing");
    return Load(path, "assets/input.yaml");
}

}  // namespace engine
