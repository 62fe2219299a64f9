/*
 * Registers an obstacle with the world's navigation when enabled and withdraws it when disabled or
 * destroyed; navigation_ tells whether it is registered.
 */
#include "engine/navigation/nav_obstacle.h"

#include "engine/navigation/navigation.h"

namespace Engine {

NavObstacle::~NavObstacle() {
    if (navigation_) navigation_->Untrack(*this);
}

void NavObstacle::OnEnable() {
    if (navigation_) return;
    if (Navigation* n = Navigation::Of(world())) n->Track(*this);
}

void NavObstacle::OnDisable() {
    if (navigation_) navigation_->Untrack(*this);
}

}  // namespace Engine
