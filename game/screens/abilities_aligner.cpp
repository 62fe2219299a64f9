/*
 * Places each bundle's bar and parameter icon along the direction of its ulta icon, and in a
 * separate pass copies fill and colour between the images. The passes share only the icons list
 * and can run in either order.
 */
#include "game/screens/abilities_aligner.h"

#include <cmath>

#include "engine/math.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Velorin {

namespace {

void Copy(const Engine::Image* from, Engine::Image* to) {
    if (!from || !to) return;
    to->fillAmount = from->fillAmount;
    to->color = from->color;
}

}  // namespace

void AbilitiesAligner::UpdateAngle() {
    for (IconsBundle& b : icons) {
        if (!b.ultaIcon) continue;
        const Engine::Vector2 at = b.ultaIcon->anchoredPosition();
        // An icon exactly at the origin has no direction, so it counts as pointing right instead
        // of normalizing a zero vector.
        const Engine::Vector2 dir = at.SqrMagnitude() > 0 ? at.Normalized() : Engine::Vector2{1, 0};
        // With the default sizes the icon lands 30 + 100 + 50 = 180 units out.
        if (b.paramIcon) b.paramIcon->SetAnchoredPosition(dir * (paramsStartOffset + paramsLength + iconsOffset));
        if (!b.paramParam) continue;
        // The bar starts at paramsStartOffset and its length points at the icon.
        b.paramParam->SetPivot({0, 0.5f});
        b.paramParam->SetAnchoredPosition(dir * paramsStartOffset);
        b.paramParam->SetSizeDelta({paramsLength, paramsWidth});
        b.paramParam->transform().SetLocalAngle(std::atan2(dir.y, dir.x) * Engine::kRad2Deg);
    }
}

void AbilitiesAligner::UpdateFillDiff() {
    for (IconsBundle& b : icons) {
        Copy(b.ultaIconFillImage, b.paramIconFillImage);
        Copy(b.ultaIconDiffImage, b.paramIconDiffImage);
    }
}

}  // namespace Velorin
