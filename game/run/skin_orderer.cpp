/*
 * Renames and repositions the current children in one pass; it can be run again after they change,
 * overwriting earlier names and local positions.
 */
#include "game/run/skin_orderer.h"

#include <string>

#include "engine/game_object.h"

namespace Velorin {

void SkinOrderer::Order() {
    const auto& children = transform().children();
    const float n = static_cast<float>(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->gameObject().SetName("Skin_" + std::to_string(i + 1));
        // Three children with delta 4 land at x = -4, 0 and 4.
        children[i]->SetLocalPosition({delta * static_cast<float>(i) - delta * (n - 1) * 0.5f, 0, 0});
    }
}

}  // namespace Velorin
