#pragma once
// Fades and gates a UI subtree: alpha multiplies the alpha of every graphic below; blocksRaycasts off
// lets pointers pass through; interactable off disables the controls below. Groups nest by product
// unless ignoreParentGroups.
#include "engine/component.h"

namespace Engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether every enabled group from the object up (to one that ignores its parents) is interactable.
    static bool AllowsInteraction(const GameObject& object);
};

}  // namespace Engine
