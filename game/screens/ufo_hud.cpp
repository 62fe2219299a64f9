/*
 * Gathers successive falls in health into one pooled message: a first hit takes it from the pool,
 * adds it to the column and subscribes to its return, and later hits raise the total and replay
 * it.
 */
#include "game/screens/ufo_hud.h"

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "framework/pool.h"
#include "game/screens/message.h"
#include "game/screens/ordered_messages_advanced.h"

namespace Velorin {

Message* UfoHUD::LiveMessage() const { return message_.Get(); }

void UfoHUD::ChangeHealth(float prev, float current, float) {
    // Written as a negation so that a NaN in either value also returns.
    if (!(current < prev)) return;
    const bool fresh = !message_;
    if (fresh) {
        Framework::Pool* p = pool.Get();
        Message* m = p ? p->Get<Message>("UfoDamage") : nullptr;
        if (!m) return;
        message_ = m;
        damage = 0;
        Engine::Handle<UfoHUD> self = this;
        Engine::Handle<OrderedMessagesAdvanced> column = oma;
        if (OrderedMessagesAdvanced* c = column.Get()) c->Add(m, false);
        // Handles are captured because the message may come back after the HUD or the column is
        // gone.
        m->Returned.Subscribe([self, column](Framework::Poolable* gone) {
            if (OrderedMessagesAdvanced* c = column.Get()) c->Remove(gone);
            if (UfoHUD* hud = self.Get()) hud->damage = 0;
        });
    }
    // Each hit is rounded by itself: 100 to 87.6 adds -12.
    damage += static_cast<int32_t>(std::lrint(current - prev));
    Message* m = message_.Get();
    m->SetText(std::to_string(damage));
    if (!fresh) m->Replay();
}

}  // namespace Velorin
