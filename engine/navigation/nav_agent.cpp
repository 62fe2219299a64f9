/*
 * Holds an agent's settings and wishes, and registers it with the world's Navigation while
 * enabled. Changes of radius, speed, acceleration and destination are stored with a flag that
 * Navigation picks up in its next update, whereas Warp acts at once.
 */
#include "engine/navigation/nav_agent.h"

#include <algorithm>

#include "engine/navigation/navigation.h"

namespace Engine {

NavAgent::~NavAgent() {
    if (navigation_) navigation_->Untrack(*this);
}

void NavAgent::OnEnable() {
    // Navigation's constructor may already have tracked this agent.
    if (navigation_) return;
    position_ = placed_ = transform().position().xy();
    velocity_ = {};
    if (Navigation* n = Navigation::Of(world())) n->Track(*this);
}

void NavAgent::OnDisable() {
    if (navigation_) navigation_->Untrack(*this);
    velocity_ = {};
}

void NavAgent::SetRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    paramsChanged_ = true;
}

void NavAgent::SetSpeed(float speed) {
    speed_ = std::max(0.0f, speed);
    paramsChanged_ = true;
}

void NavAgent::SetAcceleration(float acceleration) {
    acceleration_ = std::max(0.0f, acceleration);
    paramsChanged_ = true;
}

// Needs no flag: Navigation reads the value afresh in each update.
void NavAgent::SetStoppingDistance(float distance) { stoppingDistance_ = std::max(0.0f, distance); }

void NavAgent::Warp(Vector2 p) {
    if (navigation_) {
        navigation_->Warp(*this, p);
        return;
    }
    // Not on a surface: it stands where it is put, and joins there.
    position_ = p;
    velocity_ = {};
    transform().SetPosition({p.x, p.y, transform().position().z});
}

void NavAgent::SetDestination(Vector2 p) {
    // Setting the same point every frame costs no new search.
    if (hasDestination_ && p == destination_) return;
    destination_ = p;
    hasDestination_ = true;
    destinationChanged_ = true;
}

void NavAgent::ResetDestination() {
    hasDestination_ = false;
    destinationChanged_ = true;
    remaining_ = 0;
}

}  // namespace Engine
