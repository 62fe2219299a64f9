/*
 * Polls the bound player every frame and shows its lives and cooldown, so it needs no events from
 * the player. InjectDependencies binds the injected player, and Bind can point the display at
 * another one. The last cooldown text is kept to notice when the visible time changes.
 */
#include "game/screens/lifes.h"

#include <cmath>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/ui/label.h"
#include "framework/button.h"
#include "game/progress/player.h"

namespace Velorin {

void Lifes::InjectDependencies() {
    RichNotified::InjectDependencies();
    Bind(player.Get());
}

void Lifes::Bind(Player* p) { player_ = p; }

std::string Lifes::FormatCooldown(double seconds) {
    auto whole = static_cast<int64_t>(std::floor(std::max(0.0, seconds)));
    // 65 seconds read "1:05". The hours are dropped: 3725 seconds are 62 minutes and 5 seconds,
    // which read "2:05".
    int64_t minutes = (whole / 60) % 60, rest = whole % 60;
    return Engine::Format("{0}:{1}{2}", minutes, rest < 10 ? "0" : "", rest);
}

void Lifes::Update() {
    Player* p = player_.Get();
    // Without a player the labels keep what they showed last.
    if (!p) return;
    int32_t count = p->GetLifesCount();
    if (countLabel) countLabel->SetText(Engine::Format("{0}", count));
    std::string cooldown = FormatCooldown(p->GetCooldownTimeSpan());
    if (cooldownLabel) cooldownLabel->SetText(cooldown);
    // Comparing the text instead of the seconds limits the jiggle to one per visible change, not
    // one per frame. An empty shownCooldown_ means nothing was shown yet, so the first text
    // appears without a jiggle.
    if (cooldown != shownCooldown_) {
        if (icon && !shownCooldown_.empty()) icon->Jellify(1);
        shownCooldown_ = cooldown;
    }
    int32_t max = p->GetLifesMax();
    if (maxSign) maxSign->SetActive(count == max);
    if (cooldownTimer) cooldownTimer->SetActive(count < max);
}

}  // namespace Velorin
