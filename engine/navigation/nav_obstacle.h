#pragma once
// A circle the agent walks around, at its object's position (x, y), while enabled on an active object.
// Its radius is world units (the object's scale is not applied); the navigation grows it by the agent's.
#include <cstdint>

#include "engine/component.h"

namespace Engine {

class Navigation;

class NavObstacle : public Component {
public:
    explicit NavObstacle(float radius = 1) : radius_(radius < 0 ? 0 : radius) {}
    ~NavObstacle() override;

    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius < 0 ? 0 : radius; }

    bool IsTracked() const { return navigation_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    float radius_;
    Navigation* navigation_ = nullptr;
    uint32_t record_ = 0;
};

}  // namespace Engine
