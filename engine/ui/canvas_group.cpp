/*
 * Climbs from the object to the root; the first enabled group that is not interactable, or that
 * ignores its parents, settles the answer.
 */
#include "engine/ui/canvas_group.h"

#include "engine/game_object.h"

namespace Engine {

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace Engine
