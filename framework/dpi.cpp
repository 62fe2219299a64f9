/*
 * Writes the screen's current dpi to the assigned label, or to one on this object, at each Update.
 */
#include "framework/dpi.h"

#include "engine/format.h"
#include "engine/render/screen.h"
#include "engine/ui/label.h"
#include "engine/world.h"

namespace Framework {

void DPI::Update() {
    Engine::Label* target = label ? label.Get() : GetComponent<Engine::Label>();
    if (target) target->SetText(Engine::Format("DPI:{0}", world().screen().dpi));
}

}  // namespace Framework
