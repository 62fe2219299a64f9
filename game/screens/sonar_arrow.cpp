/*
 * Drives an arrow from a per-frame routine that measures the target, turns the arrow and fades it.
 * Init and OnEnable can each start the routine, depending on whether the object is active when the
 * target arrives. Camera, target and rocket are held as handles and looked up again each frame, so
 * they may vanish while the routine runs.
 */
#include "game/screens/sonar_arrow.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_component.h"
#include "engine/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/world.h"

namespace Velorin {

void SonarArrow::Init(Engine::Camera* camera, Engine::Transform* target, Engine::Transform* rocket,
                      std::function<bool()> func) {
    camera_ = camera;
    target_ = target ? &target->gameObject() : nullptr;
    rocket_ = rocket ? &rocket->gameObject() : nullptr;
    targetRenderer_ = target ? target->gameObject().GetComponentInChildren<Engine::RenderComponent>() : nullptr;
    func_ = std::move(func);
    show_ = false;
    if (cg) cg->alpha = 0;
    // An inactive object leaves the start to OnEnable, which finds the target already set.
    // Stopping the old routine first keeps two from fading the same arrow.
    if (gameObject().activeInHierarchy()) {
        StopRoutine(routine_);
        routine_ = StartRoutine(Arrow_Routine());
    }
}

void SonarArrow::OnEnable() {
    if (cg) cg->alpha = 0;
    if (target_) routine_ = StartRoutine(Arrow_Routine());
}

void SonarArrow::OnReturn() {
    Poolable::OnReturn();
    target_ = rocket_ = nullptr;
    targetRenderer_ = nullptr;
    camera_ = nullptr;
    func_ = nullptr;
    show_ = false;
}

bool SonarArrow::TargetVisible() const {
    const Engine::Camera* camera = camera_.Get();
    const Engine::GameObject* target = target_.Get();
    // With no camera the target counts as unseen, so the arrow may show.
    if (!camera || !target) return false;
    if (const Engine::RenderComponent* r = targetRenderer_.Get(); r && r->gameObject().activeInHierarchy())
        return camera->IsVisible(r->bounds());
    Engine::Vector3 p = camera->WorldToScreenPoint(target->transform().position());
    // A point behind the camera can still land within the screen's x and y, hence the test on z.
    return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= camera->pixelWidth() && p.y <= camera->pixelHeight();
}

Engine::Routine SonarArrow::Arrow_Routine() {
    co_await Engine::Seconds{0.1f};
    for (;;) {
        Step(world().time().unscaledDeltaTime);
        co_await Engine::NextFrame{};
    }
}

void SonarArrow::Step(float dt) {
    const Engine::GameObject* target = target_.Get();
    const Engine::GameObject* rocket = rocket_.Get();
    show_ = target && !TargetVisible() && (!func_ || func_());
    if (target && rocket && arrowGo) {
        Engine::Vector2 d = (target->transform().position() - rocket->transform().position()).xy();
        // With both at the same spot there is no direction, so the last angle stays. A target
        // straight above gives 90 degrees.
        if (d.SqrMagnitude() > 0) arrowGo->transform().SetAngle(std::atan2(d.y, d.x) * Engine::kRad2Deg);
    }
    if (msgGo) msgGo->transform().SetAngle(0);
    // At an alphaTime of 0.3 a frame of 0.03 s moves alpha by 0.1; a change of mind reverses the
    // fade from where it stands.
    if (cg && alphaTime > 0) cg->alpha = std::clamp(cg->alpha + (show_ ? dt : -dt) / alphaTime, 0.0f, 1.0f);
}

void UfoArrow::OnGet() {
    SonarArrow::OnGet();
    if (!message) return;
    message->gameObject().SetActive(true);
    Engine::Handle<Framework::Effect> m = message;
    message->Play([m] {
        if (Framework::Effect* e = m.Get()) e->gameObject().SetActive(false);
    });
}

}  // namespace Velorin
