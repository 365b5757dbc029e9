/*
 * Converts the screen's pixel size to UI units at the canvas's fixed reference height and returns
 * what is left over beyond the design width.
 */
#include "game/ui/ExtraUIWidth.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace {
void LogValue(const char* label, float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    engine::Log::Info(std::string(label) + buf);
}
}  // namespace

float ExtraUIWidth(float designWidth) {
    const float screenWidth = static_cast<float>(engine::Screen::width());
    const float screenHeight = static_cast<float>(engine::Screen::height());
    // Multiplied first so whole-pixel screens give whole reference widths.
    const float referenceWidth = screenWidth * engine::Canvas::kReferenceHeight / screenHeight;
    // With a design width of 800, a 2400 x 1080 screen gives 2400 * 450 / 1080 = 1000, so 200
    // extra. A 1024 x 768 screen gives 600, and the negative difference becomes 0.
    const float extraWidth = std::max(referenceWidth - designWidth, 0.f);
    LogValue("reference Width:", referenceWidth);
    LogValue("Screen Width:", screenWidth);
    LogValue("Screen Height:", screenHeight);
    LogValue("Extra Width:", extraWidth);
    return extraWidth;
}
