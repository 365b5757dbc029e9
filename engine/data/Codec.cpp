/*
 * Turns YAML nodes into engine values and writes such values to a JsonWriter. The readers check
 * the node's shape and report bad input through ctx.Fail, which does not return, so a reader that
 * returns has a usable value. References wait until the scene is built: ReadRef hands ctx a
 * callback that fills the slot later, and the slot's address must stay valid until then. Structs
 * and event lists are driven by Reflection, which must already know the types they name.
 */
#include "engine/data/Codec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"

namespace engine::detail {

namespace {
// Accepts the text only when strtof consumed all of it, so "1.5x" and an empty text are refused.
// It also takes "inf" and "nan", which ReadFloat turns away afterwards.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0';
}
}  // namespace

float ReadFloat(const YAML::Node& n, LoadContext& ctx) {
    float v = 0;
    if (!n.IsScalar() || !ParseFloat(n.Scalar(), v)) ctx.Fail(n, "expected a number");
    // No field of the game means a value this large (the world is a few thousand units across), and a
    // non-finite one poisons physics, drawing and mixing alike.
    if (!std::isfinite(v) || std::fabs(v) > kMaxDataNumber)
        ctx.Fail(n, "expected a finite number between -1000000 and 1000000");
    return v;
}

int ReadInt(const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsScalar()) ctx.Fail(n, "expected a whole number");
    const std::string& s = n.Scalar();
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The end pointer must reach the terminator, so "1.5" and "0x10" are refused rather than cut
    // to 1 and 0. The range test keeps the narrowing cast below from changing the value.
    if (s.empty() || !end || *end != '\0' || v < INT32_MIN || v > INT32_MAX) ctx.Fail(n, "expected a whole number");
    return static_cast<int>(v);
}

// Compares exact spellings, so "TRUE", "on" and "1" are refused here, although ReadOptionalBit
// takes "1".
bool ReadBool(const YAML::Node& n, LoadContext& ctx) {
    if (n.IsScalar()) {
        const std::string& s = n.Scalar();
        if (s == "true" || s == "True" || s == "yes") return true;
        if (s == "false" || s == "False" || s == "no") return false;
    }
    ctx.Fail(n, "expected true or false");
}

std::optional<bool> ReadOptionalBit(const YAML::Node& n, LoadContext& ctx) {
    if (n.IsNull()) return std::nullopt;
    if (n.IsScalar()) {
        const std::string& s = n.Scalar();
        if (s == "unset" || s == "Unset" || s == "null") return std::nullopt;
        if (s == "Zero" || s == "zero" || s == "0" || s == "false" || s == "False") return false;
        if (s == "One" || s == "one" || s == "1" || s == "true" || s == "True") return true;
    }
    ctx.Fail(n, "expected a bit: Zero, One or unset");
}

void WriteOptionalBit(JsonWriter& w, std::optional<bool> v) {
    if (!v) w.Null();
    else w.String(*v ? "One" : "Zero");
}

std::string ReadString(const YAML::Node& n, LoadContext& ctx) {
    // A null node reads as empty text, so a key with nothing after it clears the string instead of
    // failing.
    if (n.IsNull()) return "";
    if (!n.IsScalar()) ctx.Fail(n, "expected a text");
    return n.Scalar();
}

Vec2 ReadVec2(const YAML::Node& n, LoadContext& ctx) {
    if (n.IsSequence() && n.size() == 2) return {ReadFloat(n[0], ctx), ReadFloat(n[1], ctx)};
    if (n.IsMap() && n["x"] && n["y"]) return {ReadFloat(n["x"], ctx), ReadFloat(n["y"], ctx)};
    ctx.Fail(n, "expected a 2D vector [x, y]");
}

Vec3 ReadVec3(const YAML::Node& n, LoadContext& ctx) {
    if (n.IsSequence() && n.size() == 2) return {ReadFloat(n[0], ctx), ReadFloat(n[1], ctx), 0};
    if (n.IsSequence() && n.size() == 3) return {ReadFloat(n[0], ctx), ReadFloat(n[1], ctx), ReadFloat(n[2], ctx)};
    ctx.Fail(n, "expected a vector [x, y] or [x, y, z]");
}

Color ReadColor(const YAML::Node& n, LoadContext& ctx) {
    if (n.IsScalar() && !n.Scalar().empty() && n.Scalar()[0] == '#') {
        const std::string& s = n.Scalar();
        if (s.size() != 7 && s.size() != 9) ctx.Fail(n, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // Alpha starts at 255, so "#ff8000" runs the loop three times for 255, 128, 0 and stays
        // opaque; eight digits overwrite it on a fourth pass.
        unsigned vals[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            std::string byte = s.substr(1 + 2 * i, 2);
            char* end = nullptr;
            unsigned long b = std::strtoul(byte.c_str(), &end, 16);
            if (!end || *end) ctx.Fail(n, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            vals[i] = static_cast<unsigned>(b);
        }
        return Color::RGB8(static_cast<int>(vals[0]), static_cast<int>(vals[1]), static_cast<int>(vals[2]),
                           static_cast<int>(vals[3]));
    }
    if (n.IsSequence() && (n.size() == 3 || n.size() == 4)) {
        Color c{ReadFloat(n[0], ctx), ReadFloat(n[1], ctx), ReadFloat(n[2], ctx),
                n.size() == 4 ? ReadFloat(n[3], ctx) : 1.f};
        return c;
    }
    ctx.Fail(n, "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
}

void WriteColor(JsonWriter& w, Color c) {
    auto b = [](float v) {
        // Rounds to the nearest step, then clamps: 0.5 becomes 128, written as 80, and 1.2 becomes
        // 306, held at ff. Components over 1 therefore lose their excess in a dump.
        int i = static_cast<int>(v * 255.f + 0.5f);
        return i < 0 ? 0 : (i > 255 ? 255 : i);
    };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
    w.String(buf);
}

int ReadEnum(const YAML::Node& n, LoadContext& ctx, const std::vector<std::string_view>& names) {
    if (!n.IsScalar()) ctx.Fail(n, "expected one of the enum's names");
    // Names win over numbers. A plain index is the fallback: with three names, 0 to 2 are accepted
    // and 3 fails with the list of names.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == n.Scalar()) return static_cast<int>(i);
    const std::string& s = n.Scalar();
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (!s.empty() && end && *end == '\0' && v >= 0 && v < static_cast<long>(names.size())) return static_cast<int>(v);
    std::string list;
    for (auto nm : names) list += (list.empty() ? "" : ", ") + std::string(nm);
    ctx.Fail(n, "unknown value '" + s + "' (expected one of: " + list + ")");
}

void ReadRef(const YAML::Node& n, LoadContext& ctx, const void* slot, LoadContext::ApplyRef apply) {
    // Null leaves the slot as the caller set it, so a caller that wants null to clear must do so
    // before the call.
    if (n.IsNull()) return;
    if (!n.IsMap() || !n["ref"] || n.size() != 1 || !n["ref"].IsScalar())
        ctx.Fail(n, "expected a reference {ref: Path/To/Object} or {ref: \"@Name\"}");
    ctx.DeferRef(n, n["ref"].Scalar(), slot, std::move(apply));
}

std::string PathOf(const SceneObject* o) { return o ? o->Path() : ""; }
SceneObject* OwnerOf(Component* c) { return c ? &c->sceneObject() : nullptr; }

// A missing registration is a mistake in the program, not in the data, so it throws instead of
// reporting through a LoadContext.
const TypeInfo& StructType(std::type_index t) {
    const TypeInfo* info = Reflection::Find(t);
    if (!info) throw std::logic_error(std::string("struct type not registered: ") + t.name());
    return *info;
}

// Writes just the fields the map names; the others keep the values obj already had. Unknown names
// fail, so a misspelt key cannot pass unnoticed.
void ReadStruct(const YAML::Node& n, void* obj, const TypeInfo& type, LoadContext& ctx) {
    if (!n.IsMap()) ctx.Fail(n, "expected the fields of " + type.name + " as a map");
    for (auto it = n.begin(); it != n.end(); ++it) {
        const FieldInfo* f = Reflection::FindFieldDeep(type, it->first.Scalar());
        if (!f) ctx.Fail(it->first, "unknown field '" + it->first.Scalar() + "' on " + type.name);
        if (f->readOnly)
            ctx.Fail(it->first,
                     "field '" + f->name + "' of " + type.name + " is internal state, not settable from data");
        f->read(obj, it->second, ctx);
    }
}

void WriteStruct(JsonWriter& w, const void* obj, const TypeInfo& type) {
    w.BeginObject();
    // There is no read-only test here, unlike in ReadStruct, so internal state that AllFields
    // returns appears in the dump.
    for (auto* f : Reflection::AllFields(type)) {
        w.Key(f->name);
        f->write(obj, w);
    }
    w.EndObject();
}

void ReadEventList(const YAML::Node& n, EventList& list, LoadContext& ctx) {
    // References deferred by an earlier read point into these entries, so they are cancelled
    // before clear ends the entries' lives.
    if (!list.entries.empty()) ctx.CancelRefsIn(list.entries.data(), list.entries.data() + list.entries.size());
    list.entries.clear();
    if (n.IsNull()) return;
    if (!n.IsSequence())
        ctx.Fail(n, "an event list is a list of {target: {ref: ...}, component: Type, method: Name, arg: value}");
    // Sized once before the loop, because the address of each entry is captured below and a
    // growing vector would move the entries.
    list.entries.resize(n.size());
    for (size_t i = 0; i < n.size(); ++i) {
        const YAML::Node& e = n[i];
        if (!e.IsMap() || !e["target"] || !e["component"] || !e["method"])
            ctx.Fail(e, "an event list entry needs target, component and method");
        for (auto it = e.begin(); it != e.end(); ++it) {
            std::string k = it->first.Scalar();
            if (k != "target" && k != "component" && k != "method" && k != "arg")
                ctx.Fail(it->first, "unknown key '" + k + "' in an event list entry");
        }
        EventListEntry& entry = list.entries[i];
        entry.component = ReadString(e["component"], ctx);
        entry.method = ReadString(e["method"], ctx);
        const TypeInfo* type = Reflection::Find(entry.component);
        if (!type || !type->isComponent) ctx.Fail(e["component"], "unknown component '" + entry.component + "'");
        const OperationInfo* op = Reflection::FindOperationDeep(*type, entry.method);
        if (!op) ctx.Fail(e["method"], entry.component + " has no operation '" + entry.method + "'");
        entry.operation = op;
        // The operation's declared kind decides how arg is parsed, with Input read as a number
        // like Float. When arg is left out, None and String go on with the entry's default value,
        // while the other kinds fail.
        if (auto a = e["arg"]) {
            switch (op->arg) {
                case ArgKind::None: ctx.Fail(a, entry.method + " takes no argument");
                case ArgKind::Bool: entry.arg = Value(ReadBool(a, ctx)); break;
                case ArgKind::Int: entry.arg = Value(ReadInt(a, ctx)); break;
                case ArgKind::Float: entry.arg = Value(ReadFloat(a, ctx)); break;
                case ArgKind::String: entry.arg = Value(ReadString(a, ctx)); break;
                case ArgKind::Input: entry.arg = Value(ReadFloat(a, ctx)); break;
            }
        } else if (op->arg != ArgKind::None && op->arg != ArgKind::String) {
            ctx.Fail(e, entry.method + " needs an argument");
        }
        EventListEntry* slot = &entry;
        // Runs once the target is known. The returned text is empty on success and otherwise gives
        // the reason. The first component that is an instance of the named type wins, so a second
        // one on the same object is not considered.
        ReadRef(e["target"], ctx, slot, [slot, type](SceneObject* target) -> std::string {
            slot->target = target;
            for (auto& c : target->components())
                if (type->isInstance(c.get())) {
                    slot->resolved = c.get();
                    return "";
                }
            return "has no " + type->name;
        });
    }
}

LayerMask ReadLayerMask(const YAML::Node& n, LoadContext& ctx) {
    LayerMask mask;
    if (n.IsNull()) return mask;
    if (n.IsScalar()) {
        // ReadInt stops below bit 31, so a number can set layers 0 to 30; layer 31 needs the list
        // form.
        int bits = ReadInt(n, ctx);
        if (bits < 0) ctx.Fail(n, "a layer mask is a list of layer names or a non-negative bit mask");
        mask.value = static_cast<uint32_t>(bits);
        return mask;
    }
    if (!n.IsSequence()) ctx.Fail(n, "a layer mask is a list of layer names");
    for (const auto& item : n) {
        std::string name = ReadString(item, ctx);
        int layer = Layers::NameToLayer(name);
        if (layer < 0) ctx.Fail(item, "unknown layer '" + name + "'");
        // Bits are joined with or, so a name listed twice changes nothing: layers 3 and 5 give 8 |
        // 32 = 40.
        mask.value |= 1u << layer;
    }
    return mask;
}

void WriteLayerMask(JsonWriter& w, LayerMask m) {
    w.BeginArray();
    for (int i = 0; i < 32; ++i) {
        if (!m.Contains(i)) continue;
        const std::string& name = Layers::LayerToName(i);
        // A set bit with no layer name is still shown, as its number, so the dump hides none of
        // the mask.
        if (name.empty()) w.Int(i);
        else w.String(name);
    }
    w.EndArray();
}

void WriteEventList(JsonWriter& w, const EventList& list) {
    w.BeginArray();
    for (auto& e : list.entries) {
        w.BeginObject();
        w.Key("target");
        if (e.target) w.String(e.target->Path());
        else w.Null();
        w.Key("component");
        w.String(e.component);
        w.Key("method");
        w.String(e.method);
        // An empty argument leaves the key out; otherwise it is dumped as text whatever its kind.
        if (!e.arg.empty()) {
            w.Key("arg");
            w.String(e.arg.AsString());
        }
        w.EndObject();
    }
    w.EndArray();
}

}  // namespace engine::detail
