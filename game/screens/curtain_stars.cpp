#include "game/screens/curtain_stars.h"

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace Velorin {

// Places are kept in the parent's space: a canvas may not be laid out yet when the curtain is created.
void CurtainStars::Awake() {
    initPositions_.clear();
    for (const Paralax& p : paralaxes)
        initPositions_.push_back(p.go ? p.go->transform().localPosition() : Engine::Vector3{});
}

void CurtainStars::OnEnable() {
    for (size_t i = 0; i < paralaxes.size() && i < initPositions_.size(); ++i)
        if (paralaxes[i].go) paralaxes[i].go->transform().SetLocalPosition(initPositions_[i]);
    dir_ = 1;
    dirTime_ = 0;
}

void CurtainStars::Update() {
    bool focus = world().application().hasFocus;
    if (focus && !hadFocus_) missFrame_ = true;  // the time away would carry the layers off
    hadFocus_ = focus;
    float dt = missFrame_ ? 0.0f : world().time().unscaledDeltaTime;
    missFrame_ = false;
    for (const Paralax& p : paralaxes) {
        if (!p.go) continue;
        Engine::Transform& t = p.go->transform();
        t.SetPosition(t.position() + Engine::Vector3{0, p.speed * dt * dir_, 0});
    }
    dirTime_ += dt;
    if (dirTime_ > timeOneDirection) {
        dir_ = -dir_;
        dirTime_ = 0;
    }
}

}  // namespace Velorin
