#pragma once
// AnimationClip: the keyed curves and events an animation state plays. Times are seconds of clip time from
// 0 to `length`. Numeric tracks interpolate linearly between keys (or hold each key with `constant`);
// sprite and active tracks always hold a key until the next one.
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/core/Math.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Value.h"

namespace engine {

class Sprite;
struct TypeInfo;
struct FieldInfo;

/// What a track writes on its target object.
enum class TrackProperty {
    Position,  ///< Transform.localPosition x, y (world units; z kept)
    Scale,     ///< Transform.localScale x, y
    Rotation,  ///< Transform.localRotation, degrees
    Sprite,    ///< SpriteRenderer.sprite
    Color,     ///< SpriteRenderer.color
    Active,    ///< SceneObject active flag
    Field,     ///< a registered float field of a component ("Type.field")
};

/// A value a track produces at a time: up to four floats, or a sprite.
struct TrackSample {
    float v[4] = {0, 0, 0, 0};
    const std::shared_ptr<Sprite>* sprite = nullptr;  ///< points into the track's keys; null = no sprite
};

struct AnimationTrack {
    std::string path;  ///< child path from the animated object; "" is the object itself
    TrackProperty property = TrackProperty::Position;
    const TypeInfo* componentType = nullptr;  ///< Field tracks
    const FieldInfo* field = nullptr;         ///< Field tracks; a float field
    int width = 1;                            ///< floats per key
    bool constant = false;                    ///< hold keys instead of interpolating
    int slot = -1;              ///< index of the (path, property) binding in the graph, shared by every clip writing it
    std::vector<float> times;   ///< seconds, ascending
    std::vector<float> values;  ///< width floats per key
    std::vector<std::shared_ptr<Sprite>> sprites;  ///< Sprite tracks: one per key (null = none)

    bool discrete() const { return constant || property == TrackProperty::Sprite || property == TrackProperty::Active; }
    /// The value at clip time t (seconds); before the first key the first, after the last the last.
    TrackSample Sample(float t) const;
    /// The key that binds this track, e.g. "Eye|sprite" or "|Wire.fill".
    std::string BindingKey() const;
};

struct AnimationEvent {
    float time = 0;        ///< seconds of clip time
    std::string function;  ///< operation called on the animated object's components
    Value arg;
};

class AnimationClip {
public:
    std::string name;
    float length = 1;  ///< seconds; always > 0
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  ///< sorted by time

    /// Reads a clip entry {length, tracks, events}; throws DataError with the node's position.
    static AnimationClip Read(const std::string& name, const YAML::Node& node, LoadContext& ctx);
};

}  // namespace engine
