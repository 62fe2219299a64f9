/*
 * Spreads points evenly over a full turn and hands them to the line renderer, which closes the
 * ring.
 */
#include "game/run/circle.h"

#include <cmath>
#include <vector>

#include "engine/assert.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/render/line_renderer.h"

namespace Velorin {

void Circle::Build() {
    auto* line = GetComponent<Engine::LineRenderer>();
    if (!line) return;
    if (segments < 3) {
        VELORIN_MISUSE("[Circle] A circle needs at least 3 segments");
        return;
    }
    std::vector<Engine::Vector3> points;
    points.reserve(static_cast<size_t>(segments));
    for (int32_t i = 0; i < segments; ++i) {
        // With 4 segments the angles are 0, 90, 180 and 270 degrees; the first point is not
        // repeated, as loop joins the ends.
        float a = 2 * Engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
        points.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0f);
    }
    line->useWorldSpace = false;
    line->loop = true;
    line->SetPositions(std::move(points));
}

}  // namespace Velorin
