/*
 * Stores control values in a list whose index is the control's id, with a hash map from path to
 * id; entries are appended and not removed, so an id stays good as long as the table.
 */
#include "engine/input/InputControls.h"

namespace engine {

int InputControls::Find(std::string_view path) const {
    auto it = ids_.find(path);
    return it == ids_.end() ? -1 : it->second;
}

int InputControls::Add(std::string_view path) {
    int id = Find(path);
    if (id >= 0) return id;
    id = size();
    entries_.push_back({std::string(path), {}});
    ids_.emplace(std::string(path), id);
    return id;
}

bool InputControls::Set(int id, Vec2 value) {
    // An unknown id and an equal value both count as no change.
    if (!Valid(id) || entries_[id].value == value) return false;
    entries_[id].value = value;
    return true;
}

const std::string& InputControls::PathOf(int id) const {
    static const std::string none;
    return Valid(id) ? entries_[id].path : none;
}

void InputControls::ResetDevice(std::string_view prefix) {
    for (auto& e : entries_)
        if (std::string_view(e.path).starts_with(prefix)) e.value = {};
}

}  // namespace engine
