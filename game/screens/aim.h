#pragma once
// The cannon's mark on a target (pooled): follows the target and shows whether the cannon has it in its
// sights, a wide "attention" ring while not, a tighter "aimed" one while it has. Both are sized after
// the target's collider.
#include "engine/component.h"
#include "engine/handle.h"
#include "framework/poolable.h"

namespace Engine {
class Collider;
class SpriteRenderer;
}  // namespace Engine

namespace Velorin {

class Aim : public Framework::Poolable {
public:
    // --- template data (its own subtree: the first and second sprite there when not set) ---
    Engine::SpriteRenderer* attention = nullptr;
    Engine::SpriteRenderer* aimed = nullptr;
    float attentionSizeCoef = 1.6f;
    float aimedSizeCoef = 1.9f;

    Engine::Handle<Engine::Collider> target;

    // Marks the target, not aimed.
    void Init(Engine::Collider* target);
    void SetAimed(bool on);
    bool Aimed() const { return aimed_; }

    void OnGet() override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    bool aimed_ = false;
};

}  // namespace Velorin
