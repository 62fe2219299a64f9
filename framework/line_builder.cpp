/*
 * Makes a random walk in x with even steps in y and hands the finished points to the LineRenderer
 * on the same object.
 */
#include "framework/line_builder.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/render/line_renderer.h"
#include "engine/world.h"

namespace Framework {

void LineBuilder::Build() {
    auto* line = GetComponent<Engine::LineRenderer>();
    if (!line || step <= 0) return;
    // The cast drops the remainder: length 5 and step 0.5 give 10 points, the last at y 4.5.
    int count = static_cast<int>(length / step);
    std::vector<Engine::Vector3> points;
    points.reserve(count);
    float x = 0;
    for (int k = 0; k < count; ++k) {
        if (k > 0) x += dispersion * world().random().Range(-1.0f, 1.0f);
        points.push_back({x, k * step, 0});
    }
    line->SetPositions(std::move(points));
}

}  // namespace Framework
