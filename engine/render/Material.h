#pragma once
// Material: which built-in shader draws a renderer and the named parameters it reads. Parameters are kept
// by id (PropertyToID hashes the name once; hash at wake, set by id each frame without allocating).
//
// Built-in shaders and what they read:
//   "Sprite"  default: the sprite in the renderer's colour
//   "Flash"   a solid silhouette of the sprite in "_Color" (white by default) times the renderer's colour
//   "Outline" the sprite with a 1-pixel silhouette ring behind it in the colour of "_OutlineTex" (a sprite),
//             at "_OutlineAlpha" (0 hides the ring)
//   "Fade"    a full-screen black cover: "_FadeAmount" -0.1 covers the screen, 1.0 shows it
//   "Wire"    the sprite tiled "_Tiling" times along the line or sprite, drawn up to "_FillingValue" (0..1)
//             of its length, its colour blended towards "_Color" by "_ColorBlendValue" (0..1)
//
// Assets "materials/NAME" are read from materials/NAME.yaml:
//   shader: Outline
//   floats: {_OutlineAlpha: 0}
//   colors: {_Color: "#ffffff"}
//   textures: {_OutlineTex: hero/outline_zero}
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"

namespace engine {

class Sprite;

enum class ShaderKind { Sprite, Flash, Outline, Fade, Wire };

class Material : public Asset {
public:
    Material() = default;
    explicit Material(std::string shaderName) { SetShader(std::move(shaderName)); }

    /// A new material with the same shader and parameters (what a renderer's own copy starts from).
    std::shared_ptr<Material> Clone() const;

    const std::string& shader() const { return shader_; }
    /// Unknown shader names draw as "Sprite" and are logged once here.
    void SetShader(std::string name);
    ShaderKind kind() const { return kind_; }

    /// Stable id of a parameter name (a hash; the same name always gives the same id). Call at wake.
    static int PropertyToID(std::string_view name);

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    /// The value, or `fallback` when the parameter was never set.
    float GetFloat(int id, float fallback = 0) const;
    float GetFloat(std::string_view name, float fallback = 0) const { return GetFloat(PropertyToID(name), fallback); }

    void SetColor(int id, Color value);
    void SetColor(std::string_view name, Color value) { SetColor(PropertyToID(name), value); }
    Color GetColor(int id, Color fallback = Color::White()) const;
    Color GetColor(std::string_view name, Color fallback = Color::White()) const {
        return GetColor(PropertyToID(name), fallback);
    }

    /// A texture parameter is a sprite (null clears it).
    void SetTexture(int id, std::shared_ptr<Sprite> sprite);
    void SetTexture(std::string_view name, std::shared_ptr<Sprite> sprite) {
        SetTexture(PropertyToID(name), std::move(sprite));
    }
    const std::shared_ptr<Sprite>& GetTexture(int id) const;
    const std::shared_ptr<Sprite>& GetTexture(std::string_view name) const { return GetTexture(PropertyToID(name)); }

    bool HasProperty(int id) const { return Find(id) != nullptr; }

    /// Ids of the parameters the built-in shaders read.
    struct Ids {
        int fadeAmount, outlineAlpha, outlineTex, tiling, fillingValue, color, colorBlendValue, mainTex;
    };
    static const Ids& ids();

private:
    enum class Kind : uint8_t { Float, Color, Texture };
    struct Property {
        int id;
        Kind kind;
        float f = 0;
        Color c;
        std::shared_ptr<Sprite> tex;
    };
    const Property* Find(int id) const;
    Property& Slot(int id, Kind kind);

    std::string shader_ = "Sprite";
    ShaderKind kind_ = ShaderKind::Sprite;
    std::vector<Property> props_;
};

}  // namespace engine
