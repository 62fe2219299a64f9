/*
 * Turns each click on a button into a Get of one named family from a pool. The click handler is
 * attached only while the component is enabled, and the pool is resolved on first use.
 */
#include "game/button_pool_getter.h"

#include "engine/log.h"
#include "framework/button.h"
#include "framework/director.h"
#include "framework/pool.h"

namespace Velorin {

void ButtonPoolGetter::Awake() {
    if (!button) button = GetComponent<Framework::Button>();
}

void ButtonPoolGetter::OnEnable() {
    if (button) clicked_ = button->Clicked.Subscribe([this](Framework::Button*) { Button_Clicked(); });
}

void ButtonPoolGetter::OnDisable() {
    if (button && clicked_) button->Clicked.Unsubscribe(clicked_);
    // Zero marks "not subscribed", so a repeated disable does nothing.
    clicked_ = 0;
}

Framework::Pool* ButtonPoolGetter::ResolvePool() {
    // Once the held pool is gone, the lookup runs again.
    if (pool) return pool.Get();
    Framework::Director* director = Framework::Director::Of(world());
    pool = director ? director->Get<Framework::Pool>(poolName) : nullptr;
    if (!pool) Engine::Log::Error("[ButtonPoolGetter] No pool \"" + poolName + "\"");
    return pool.Get();
}

void ButtonPoolGetter::Button_Clicked() {
    if (Framework::Pool* p = ResolvePool()) p->Get(objectName);
}

void ButtonPoolGetter::ReturnAll() {
    if (Framework::Pool* p = ResolvePool()) p->ReturnAll(objectName);
}

}  // namespace Velorin
