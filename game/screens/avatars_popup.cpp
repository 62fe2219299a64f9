/*
 * Fills the inherited choice list with the avatar sprites and stores the picked one when the popup
 * closes with Agree. A cell's 1-based number is both the sprite's key and the stored value, so the
 * set has to name its sprites by consecutive numbers from 1.
 */
#include "game/screens/avatars_popup.h"

#include "framework/popup_gear.h"
#include "framework/sprites.h"
#include "game/progress/player.h"
#include "platform/analytics.h"
#include "game/screens/choice_item.h"

namespace Velorin {

void AvatarsPopup::InjectDependencies() {
    ChoicePopup::InjectDependencies();
    if (director) avatars = director->Get<Framework::Sprites>("Avatars");
}

void AvatarsPopup::OnGet() {
    ChoicePopup::OnGet();
    Player* p = player.Get();
    Platform::LogEvent(world(), "OpenAvatarsPopup", {});
    Framework::Sprites* set = avatars.Get();
    const int count = set ? static_cast<int>(set->GetConfigs().size()) : 0;
    std::shared_ptr<Data::PlayerData> data = p ? p->GetData() : nullptr;
    // A profile without an avatar counts as "1"; a value that matches no cell leaves selected at
    // -1.
    const std::string current = data ? data->avatar.value_or("1") : "1";
    int selected = -1;
    for (int i = 0; i < count; ++i)
        if (std::to_string(i + 1) == current) selected = i;
    FillList(
        count,
        [set](int i, ChoiceItem& item) {
            std::string name = std::to_string(i + 1);
            item.Init(name, set->Get(name), "");
        },
        selected);
    Gear->SetResult(Framework::PopupGear::Result::None);
    Gear->Closed.Subscribe([this](Framework::PopupGear*, Framework::PopupGear::Result result) {
        if (result != Framework::PopupGear::Result::Agree || !player) return;
        std::string chosen = SelectedValue();
        // Empty when no cell is selected; the stored avatar then stays as it is.
        if (chosen.empty()) return;
        player->SetAvatar(chosen);
        player->SaveCache();
    });
}

}  // namespace Velorin
