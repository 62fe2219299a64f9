#pragma once
// The rocket HUD's looks: the health and ulta widgets on a ring round the rocket, the haze, tutorial and
// offer-strip layers, the shield's countdown, the badges over the rocket and the UFO, the edge arrows'
// templates and the tutorial hand.
namespace Engine {
class RectTransform;
}
namespace Framework {
class Pool;
}
namespace Velorin {
class CoreUI;
}

namespace Content {

// Registers the edge arrows ("Prefabs/HUD/<Kind>Arrow") and adds their families to the pool.
void AddArrowFamilies(Framework::Pool& pool);
// Registers the offer cells' "Bought" and "Equiped" effects ("Prefabs/HUD/<Name>") and adds their families.
void AddCellEffectFamilies(Framework::Pool& pool);
// The rocket HUD, the UFO HUD and both world badges on the screen's canvas, wired into the screen.
void BuildRocketHud(Velorin::CoreUI& ui, Engine::RectTransform& canvas);
void BuildTutorialHand(Velorin::CoreUI& ui, Engine::RectTransform& canvas);

}  // namespace Content
