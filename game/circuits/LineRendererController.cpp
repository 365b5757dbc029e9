/*
 * Prepares a line once at start and recolours it every frame. Start finds the renderer, gives it a
 * sprite material and subdivides its points; after that only the gradient changes, so whoever
 * alters the percentage or a colour sees it on the next update.
 */
#include "game/circuits/LineRendererController.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

using namespace engine;

REGISTER_COMPONENT(LineRendererController)
void LineRendererController::Reflect(TypeBuilder<LineRendererController>& t) {
    t.Field("smoothAmount", &LineRendererController::smoothAmount);
    t.Field("baseColor", &LineRendererController::baseColor);
    t.Field("startColor", &LineRendererController::startColor);
    t.Field("percentage", &LineRendererController::percentage);
    t.Private("lr", &LineRendererController::lr);
    t.Operation("SmoothLine", &LineRendererController::SmoothLine);
}

void LineRendererController::Start() {
    lr = GetComponent<LineRenderer>();
    LineRenderer* line = lr.get();
    if (!line) {
        Log::Warning(sceneObject().Path() + ": LineRendererController has no LineRenderer");
        return;
    }
    line->materials = {std::make_shared<Material>("Sprite")};
    SmoothLine(smoothAmount);
    SetColorAndPercentage();
}

void LineRendererController::SmoothLine(int amount) {
    LineRenderer* line = lr.get();
    if (!line || line->positionCount() < 2) return;
    // Below two points a segment would divide by zero; two keep the line as authored.
    const int x = amount < kMinSmooth ? kMinSmooth : amount;
    const std::vector<Vec3>& in = line->positions;
    std::vector<Vec3> out;
    // With 10 points a segment, a line of 3 authored points becomes 2 * 10 = 20. The middle point
    // appears twice, as the end of one segment and the start of the next. The input is the line's
    // current points, so another call subdivides the result of the last one.
    out.reserve(static_cast<size_t>(x) * (in.size() - 1));
    for (size_t i = 0; i + 1 < in.size(); ++i)
        for (int j = 0; j < x; ++j)
            out.push_back(Vec3::Lerp(in[i], in[i + 1], static_cast<float>(j) / static_cast<float>(x - 1)));
    line->SetPositions(std::move(out));
}

void LineRendererController::SetColorAndPercentage() {
    LineRenderer* line = lr.get();
    if (!line) return;
    // Rebuilt every frame in place: two colour keys and one alpha key, no allocation once made.
    Gradient& g = line->colorGradient;
    g.mode = GradientMode::Fixed;
    g.colorKeys.resize(2);
    g.colorKeys[0] = {startColor, percentage};
    // At a percentage of 1 both keys share one place, so both take the start colour and the base
    // colour cannot show at the tip.
    g.colorKeys[1] = {percentage >= 1 ? startColor : baseColor, 1.f};
    g.alphaKeys.resize(1);
    g.alphaKeys[0] = {1.f, 0.f};
}
