/*
 * Loads materials from YAML and stores their shader and properties. LoadMaterial, registered as
 * the asset loader for Material, checks the file, then fills a new object through the same setters
 * that running code uses. Each property sits in one slot found by an id hashed from its name, and
 * the slot's kind decides which getter may read it. Loading is strict and returns null with an
 * error text, while the getters are lenient and return a fallback.
 */
#include "engine/render/Material.h"

#include "engine/data/DataError.h"
#include "engine/data/YamlParse.h"

#include <yaml-cpp/yaml.h>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// The 32-bit FNV-1a hash, which relies on unsigned overflow wrapping. The cast to unsigned char
// gives bytes above 127 the same hash whether or not the platform's char is signed.
constexpr uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Leaves out untouched when the name is unknown; SetShader relies on this to keep its Sprite
// default, while LoadMaterial rejects the file.
bool ShaderFromName(const std::string& name, ShaderKind& out) {
    if (name == "Sprite" || name == "Sprites/Default") {
        out = ShaderKind::Sprite;
        return true;
    }
    if (name == "Flash") {
        out = ShaderKind::Flash;
        return true;
    }
    if (name == "Outline") {
        out = ShaderKind::Outline;
        return true;
    }
    if (name == "Fade") {
        out = ShaderKind::Fade;
        return true;
    }
    if (name == "Wire") {
        out = ShaderKind::Wire;
        return true;
    }
    return false;
}

std::shared_ptr<Asset> LoadMaterial(const std::string& name, std::string& error) {
    const std::string prefix = "materials/";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (name.rfind(prefix, 0) != 0) {
        error = "material names start with materials/";
        return nullptr;
    }
    std::string path = Assets::ResolvePath(name + ".yaml", error);
    if (path.empty()) return nullptr;
    auto m = std::make_shared<Material>();
    m->name = name;
    try {
        const std::string file = name + ".yaml";  // relative to assets/, as every data error names files
        YAML::Node root = ParseYamlFile(path, file);
        auto where = [&](const YAML::Node& n, const std::string& message) {
            return std::string(DataError::At(file, n, message).what());
        };
        if (!root.IsMap()) {
            error = where(root, "a material is a map with 'shader'");
            return nullptr;
        }
        // Keys are checked before anything is read, so a misspelt section is reported instead of
        // being silently skipped.
        for (auto it = root.begin(); it != root.end(); ++it) {
            std::string key = it->first.Scalar();
            if (key != "shader" && key != "floats" && key != "colors" && key != "textures") {
                error = where(it->first, "unknown key '" + key + "' (shader, floats, colors, textures)");
                return nullptr;
            }
        }
        std::string shader = root["shader"] ? root["shader"].Scalar() : "Sprite";
        ShaderKind kind;
        if (!ShaderFromName(shader, kind)) {
            // A missing shader key has become "Sprite", which is known, so the node exists
            // whenever this error is built.
            error = where(root["shader"], "unknown shader '" + shader + "'");
            return nullptr;
        }
        m->SetShader(shader);
        if (auto floats = root["floats"])
            for (auto it = floats.begin(); it != floats.end(); ++it)
                m->SetFloat(it->first.Scalar(), it->second.as<float>());
        if (auto colors = root["colors"]) {
            for (auto it = colors.begin(); it != colors.end(); ++it) {
                YAML::Node v = it->second;
                Color c;
                if (v.IsScalar() && v.Scalar().size() >= 7 && v.Scalar()[0] == '#') {
                    unsigned long bits = std::stoul(v.Scalar().substr(1), nullptr, 16);
                    // Six digits carry no alpha, so an opaque one is appended: "#ff8000" becomes
                    // ff8000ff, that is 255, 128, 0 and alpha 255.
                    if (v.Scalar().size() == 7) bits = (bits << 8) | 0xff;
                    c = Color::RGB8((bits >> 24) & 0xff, (bits >> 16) & 0xff, (bits >> 8) & 0xff, bits & 0xff);
                } else if (v.IsSequence() && (v.size() == 3 || v.size() == 4)) {
                    c = {v[0].as<float>(), v[1].as<float>(), v[2].as<float>(), v.size() == 4 ? v[3].as<float>() : 1.f};
                } else {
                    error = where(v, "a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
                    return nullptr;
                }
                m->SetColor(it->first.Scalar(), c);
            }
        }
        if (auto textures = root["textures"]) {
            for (auto it = textures.begin(); it != textures.end(); ++it) {
                std::string spriteError;
                auto sprite = Assets::Load<Sprite>(it->second.Scalar(), spriteError);
                if (!sprite) {
                    error = where(it->second, "missing sprite '" + it->second.Scalar() + "': " + spriteError);
                    // One sprite that fails to load rejects the whole material; the partly filled
                    // object is dropped with the shared pointer.
                    return nullptr;
                }
                m->SetTexture(it->first.Scalar(), std::move(sprite));
            }
        }
    } catch (const DataError& e) {
        error = e.what();
        return nullptr;
    } catch (const YAML::Exception& e) {
        error = DataError::From(name + ".yaml", e).what();
        return nullptr;
    } catch (const std::exception& e) {
        error = name + ".yaml:1:1: " + e.what();
        return nullptr;
    }
    return m;
}

// The lambda runs during static initialisation and is there to register the loader; the bool only
// gives it a place to run.
const bool g_registered = [] {
    Assets::SetLoader<Material>(LoadMaterial);
    return true;
}();

// GetTexture returns a reference, so its empty result needs an object that outlives the call.
const std::shared_ptr<Sprite> kNoTexture;

}  // namespace

// The cast may give a negative number, which is fine because ids are compared only for equality.
int Material::PropertyToID(std::string_view name) { return static_cast<int>(Fnv1a(name)); }

const Material::Ids& Material::ids() {
    // The values are matched to the fields of Ids by position, so both must keep the same order.
    // The hashes are computed once, on the first call.
    static const Ids ids{PropertyToID("_FadeAmount"),      PropertyToID("_OutlineAlpha"), PropertyToID("_OutlineTex"),
                         PropertyToID("_Tiling"),          PropertyToID("_FillingValue"), PropertyToID("_Color"),
                         PropertyToID("_ColorBlendValue"), PropertyToID("_MainTex")};
    return ids;
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy has its own property values but shares the sprites they point to.
    auto m = std::make_shared<Material>(*this);
    m->name = name.empty() ? "(Instance)" : name + " (Instance)";
    return m;
}

void Material::SetShader(std::string name) {
    ShaderKind kind = ShaderKind::Sprite;
    if (!ShaderFromName(name, kind)) Log::Warning("Unknown shader '" + name + "' draws as Sprite");
    // An unknown name is still stored as given, although kind_ makes the material draw as Sprite.
    shader_ = std::move(name);
    kind_ = kind;
}

const Material::Property* Material::Find(int id) const {
    for (auto& p : props_)
        if (p.id == id) return &p;
    return nullptr;
}

Material::Property& Material::Slot(int id, Kind kind) {
    for (auto& p : props_) {
        if (p.id != id) continue;
        // An id has one slot whatever its kind, so setting a colour on an id that held a float
        // makes GetFloat return its fallback from then on.
        p.kind = kind;
        return p;
    }
    props_.push_back(Property{id, kind});
    return props_.back();
}

void Material::SetFloat(int id, float value) { Slot(id, Kind::Float).f = value; }
float Material::GetFloat(int id, float fallback) const {
    const Property* p = Find(id);
    return p && p->kind == Kind::Float ? p->f : fallback;
}

void Material::SetColor(int id, Color value) { Slot(id, Kind::Color).c = value; }
Color Material::GetColor(int id, Color fallback) const {
    const Property* p = Find(id);
    return p && p->kind == Kind::Color ? p->c : fallback;
}

void Material::SetTexture(int id, std::shared_ptr<Sprite> sprite) { Slot(id, Kind::Texture).tex = std::move(sprite); }
const std::shared_ptr<Sprite>& Material::GetTexture(int id) const {
    const Property* p = Find(id);
    return p && p->kind == Kind::Texture ? p->tex : kNoTexture;
}

}  // namespace engine
