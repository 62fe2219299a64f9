/*
 * Shows a gem count that follows the player's GemsChanged event and also counts up by one for each
 * gem that lands. Bind makes and drops the subscriptions to the player and the popup pool; the
 * pool's events drive a counter that moves this object under aboveParent and back. Give waits,
 * hands the flight to GemsEffect and ends with the highlight.
 */
#include "game/screens/gems.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/progress/player.h"
#include "game/screens/gems_effect.h"

namespace Velorin {

void Gems::Awake() {
    if (panel) initialWidth_ = panel->sizeDelta().x;
    // The count may have been set before the initial width was known, so the panel is sized again
    // here.
    SetCount(count_);
}

void Gems::InjectDependencies() {
    RichNotified::InjectDependencies();
    Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    Bind(player.Get(), d ? d->Get<Framework::Pool>("Popups") : nullptr, d ? d->Get<Framework::Pool>("Effects") : nullptr);
}

void Gems::Bind(Player* p, Framework::Pool* popups, Framework::Pool* effects) {
    // The old sources are dropped first, so Bind can be called again without doubled handlers, and
    // with three nulls it only lets go.
    if (Player* old = player_.Get()) old->GemsChanged.UnsubscribeOwner(this);
    if (Framework::Pool* old = popups_.Get()) {
        old->Got.UnsubscribeOwner(this);
        old->Returned.UnsubscribeOwner(this);
    }
    player_ = p;
    popups_ = popups;
    effects_ = effects;
    if (p) {
        p->GemsChanged.Subscribe([this](int64_t gems) { SetCount(gems); }, this);
        if (auto data = p->GetData()) SetCount(data->gems);
    }
    if (popups) {
        popups->Got.Subscribe([this](Framework::Poolable* poolable) { Popups_Got(poolable); }, this);
        popups->Returned.Subscribe([this](Framework::Poolable* poolable) { Popups_Returned(poolable); }, this);
    }
}

void Gems::OnDestroy() { Bind(nullptr, nullptr, nullptr); }

void Gems::SetCount(int64_t count) {
    count_ = count;
    std::string text = std::to_string(count);
    if (label) label->SetText(text);
    // The initial width covers one character: "1250" has three more, which at 5 each widens the
    // panel by 15.
    if (panel && initialWidth_ > 0)
        panel->SetSizeDelta({initialWidth_ + widthPerCharacter * static_cast<float>(text.size() - 1), panel->sizeDelta().y});
}

// --- popups ---

bool Gems::Raises(Framework::Poolable* poolable) const {
    Framework::Pool* pool = popups_.Get();
    const Framework::Pool::Instance* instance = pool && poolable ? pool->FindInstance(&poolable->gameObject()) : nullptr;
    // The match is on the name the pool holds for the instance; a poolable it does not find raises
    // nothing.
    return instance && std::find(raisingPopups.begin(), raisingPopups.end(), instance->name) != raisingPopups.end();
}

void Gems::Popups_Got(Framework::Poolable* poolable) {
    if (!Raises(poolable)) return;
    // Only the first raising popup out and the last one back move the counter: with two out, the
    // return of one leaves it raised.
    if (++raisingOut_ == 1) Raise(true);
}

void Gems::Popups_Returned(Framework::Poolable* poolable) {
    if (!Raises(poolable) || raisingOut_ == 0) return;
    if (--raisingOut_ == 0) Raise(false);
}

void Gems::Raise(bool up) {
    Engine::Transform& own = transform();
    if (up == raised_) return;
    if (up) {
        Engine::GameObject* above = aboveParent.Get();
        // Without a parent to go to, raised_ stays false, so the later lowering returns early and
        // never uses an unset home.
        if (!above) return;
        home_ = own.parent() ? &own.parent()->gameObject() : nullptr;
        homeSibling_ = own.GetSiblingIndex();
        own.SetParent(&above->transform(), true);
        own.SetAsLastSibling();
        raised_ = true;
        return;
    }
    Engine::GameObject* home = home_.Get();
    own.SetParent(home ? &home->transform() : nullptr, true);
    // The sibling index puts the counter back in its old drawing order among its neighbours.
    own.SetSiblingIndex(homeSibling_);
    raised_ = false;
}

// --- gem flights ---

void Gems::Give(int64_t count, float delay, std::function<void()> onComplete, Engine::RectTransform* from,
                float countCoef) {
    StartRoutine(Give_Routine(count, delay, std::move(onComplete), from, countCoef));
}

Engine::Routine Gems::Give_Routine(int64_t count, float delay, std::function<void()> onComplete,
                                   Engine::Handle<Engine::RectTransform> from, float countCoef) {
    // The source is held by a handle because it may be destroyed during this wait; the flight is
    // then skipped and finish runs at once.
    co_await Engine::RealSeconds{delay};
    if (count <= 0) co_return;
    // A count of 25 with a coefficient of 0.5 flies 12 gems; 1000 with 1 is capped at 60.
    auto gems = static_cast<int32_t>(std::clamp<double>(std::floor(static_cast<double>(count) * countCoef), 0,
                                                        GemsEffect::kMaxGems));
    Engine::RectTransform* target = button ? button->gameObject().GetComponent<Engine::RectTransform>() : panel;
    auto finish = [this, onComplete] {
        if (onComplete) onComplete();
        Highlight();
    };
    if (!gemsEffect || gems == 0 || !from) {
        finish();
        co_return;
    }
    gemsEffect->Fly(
        from.Get(), target, gems,
        [this] {
            // Only the shown number grows here; the next GemsChanged replaces it with the player's
            // own balance.
            SetCount(count_ + 1);
            if (button) button->Jellify(1);
        },
        finish);
}

void Gems::Highlight() {
    Framework::Pool* effects = effects_.Get();
    if (!effects) return;
    Engine::Camera* camera = Engine::Camera::Main(world());
    auto* rt = panel ? panel : gameObject().GetComponent<Engine::RectTransform>();
    std::optional<Engine::Vector3> at =
        camera && rt ? camera->ScreenPointToPlane(Engine::ScreenPointOf(*rt)) : std::nullopt;
    Engine::GameObject* effect = effects->Get("GemHighlight");
    if (effect && at) effect->transform().SetPosition(*at);
}

}  // namespace Velorin
