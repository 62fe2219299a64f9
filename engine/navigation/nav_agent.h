#pragma once
// The agent that walks the navigation surface (navigation.h). It joins at its object's position when
// enabled on an active object; from then on the agent moves its object (x and y; z is kept). Moving the
// object by hand, or Warp, puts the agent there at once. The destination may be set every frame; the agent
// walks there around the obstacles, brakes at its acceleration once it is within stoppingDistance along
// its path, and walks on when the destination moves farther away again.
#include "engine/component.h"
#include "engine/math.h"

namespace Engine {

class Navigation;

class NavAgent : public Component {
public:
    NavAgent() = default;
    ~NavAgent() override;

    float radius() const { return radius_; }
    void SetRadius(float radius);  // world units; held to the surface's maxAgentRadius
    float speed() const { return speed_; }
    void SetSpeed(float speed);  // world units per second
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);  // world units per second squared
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);

    // Where the agent stands and how fast it goes, as of the last frame.
    Vector2 position() const { return position_; }
    Vector2 velocity() const { return velocity_; }
    // Puts the agent at the walkable point nearest to p, standing still.
    void Warp(Vector2 p);

    bool hasDestination() const { return hasDestination_; }
    Vector2 destination() const { return destination_; }
    // A destination off the walkable area (inside an obstacle, past the border) is its nearest walkable point.
    void SetDestination(Vector2 p);
    void ResetDestination();
    // Along the path to the destination, as of the last frame; 0 without a destination.
    float remainingDistance() const { return remaining_; }

    bool IsTracked() const { return navigation_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;

    float radius_ = 0.5f, speed_ = 3.5f, acceleration_ = 8, stoppingDistance_ = 0;
    Vector2 position_, velocity_, destination_;
    bool hasDestination_ = false;
    float remaining_ = 0;
    bool paramsChanged_ = true;
    bool destinationChanged_ = false;
    Vector2 placed_;  // where the agent last put its object
    Navigation* navigation_ = nullptr;
};

}  // namespace Engine
