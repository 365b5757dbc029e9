#pragma once
// WireController: a circuit wire drawn by its line renderer with three "Wire" materials: the bare wire,
// the Zero fill and the One fill. Each frame it hands its six fill values to the fill materials; the
// animation of the node that feeds the wire drives them, so the signal is seen travelling along it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class LineRenderer;
class Material;
}  // namespace engine

class WireController : public engine::Behaviour {
public:
    static constexpr size_t kBase = 0, kZeroFill = 1, kOneFill = 2;

    std::vector<std::shared_ptr<engine::Material>> materials;  ///< the line's own copies: base, Zero, One
    engine::Ref<engine::LineRenderer> lr;
    float singleWireLength = 8;    ///< world units one repeat of the wire texture covers
    float wireZeroPercentage = 1;  ///< how far the Zero fill has run, 0..1
    engine::Color wireZeroColor = engine::Color::White();
    float wireZeroColorPercentage = 0;  ///< blend of the Zero fill towards its colour
    float wireOnePercentage = 1;
    engine::Color wireOneColor = engine::Color::White();
    float wireOneColorPercentage = 0;

    void Start() override;
    void Update() override { UpdateMaterials(); }
    /// The start-up tiling on the shared material assets, then the fill values: an editing aid.
    void UpdateMatsFromEditor();

    /// The length the texture tiles over: every segment less one unit (the wire's end caps), at least 0.
    static float WireLength(const engine::LineRenderer& line);

private:
    void InitSetUp();
    void SetTiling(std::vector<std::shared_ptr<engine::Material>>& mats);
    void UpdateMaterials();
    bool Usable(const std::vector<std::shared_ptr<engine::Material>>& mats);
    bool _usable = false;
    bool _warned = false;
    int _tilingId = 0, _fillingId = 0, _colorId = 0, _blendId = 0;
    REFLECT_TYPE(WireController)
};
