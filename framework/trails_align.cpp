/*
 * Rewrites only the local x of each direct child, keeping y and z.
 */
#include "framework/trails_align.h"

#include "engine/transform.h"

namespace Framework {

void TrailsAlign::Align() {
    const auto& children = transform().children();
    float n = static_cast<float>(children.size());
    for (size_t k = 0; k < children.size(); ++k) {
        Engine::Vector3 p = children[k]->localPosition();
        // Four children at 0.2 stand at -0.3, -0.1, 0.1 and 0.3.
        p.x = delta * static_cast<float>(k) - delta * (n - 1) / 2;
        children[k]->SetLocalPosition(p);
    }
}

}  // namespace Framework
