/*
 * Answers mission selections and highlights by moving the list and playing effects. While enabled
 * it listens to the button group, whose selection event leads to SelectMission; HighlightMission
 * is called directly and finishes in a delayed routine. OnEnable and OnDisable pair the
 * subscription through subscribed_. The cells, the group and the roller share one 0-based mission
 * index.
 */
#include "game/screens/meta_ui.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/button_group.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "framework/scroll_roller.h"
#include "platform/localization.h"

namespace Velorin {

// Takes the name already translated and sets a branch sprite on either side of it.
std::string MetaUI::MissionTitle(const std::string& name) {
    return "<sprite=\"LeftBrunch\" index=0>" + name + "<sprite=\"RightBrunch\" index=0>";
}

void MetaUI::OnEnable() {
    StartRoutine(Fill_Routine());
    // Effects from an earlier highlight go back to the pool, so none stays over the list when it
    // is shown again.
    if (Framework::Pool* pool = effects.Get()) pool->ReturnAll("MissionOpened");
    // subscribed_ keeps a second enable from adding a second handler, which would run
    // SelectMission twice for one selection.
    if (Framework::ButtonGroup* group = missionsItemsButtonGroup.Get(); group && !subscribed_) {
        // The handler holds a handle instead of this, so an event that comes after the component
        // is gone does nothing.
        Engine::Handle<MetaUI> self = this;
        selection_ = group->SelectionChanged.Subscribe([self](int32_t index) {
            if (MetaUI* ui = self.Get()) ui->SelectMission(index);
        });
        subscribed_ = true;
    }
}

void MetaUI::OnDisable() {
    if (Framework::ButtonGroup* group = missionsItemsButtonGroup.Get(); group && subscribed_)
        group->SelectionChanged.Unsubscribe(selection_);
    // Cleared even when the group is already gone, so that the next enable can subscribe again.
    subscribed_ = false;
}

Engine::Routine MetaUI::Fill_Routine() {
    co_await Engine::Seconds{kFillDelay};
    Fill();
}

void MetaUI::SelectMission(int32_t index) {
    // An index outside the cells, such as -1, is ignored without a word; HighlightMission logs it
    // instead.
    if (index < 0 || index >= static_cast<int32_t>(missionsItems.size())) return;
    const Platform::Localization* localization = Platform::Localization::Of(world());
    // Terms count from 1 and indices from 0: index 0 reads "Missions/Mission_1". Without a
    // localization the term itself is shown.
    const std::string term = "Missions/Mission_" + std::to_string(index + 1);
    if (Engine::Label* label = missionNameLabel.Get())
        label->SetText(MissionTitle(localization ? localization->Translate(term) : term));
    if (Framework::Effect* effect = missionNameEffect.Get(); effect && effect->gameObject().activeInHierarchy())
        effect->Play({});
    if (Framework::ScrollRoller* roller = itemsScrollRoller.Get())
        roller->RollFor(index, Framework::ScrollRoller::RollType::Out, false);
}

void MetaUI::HighlightMission(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(missionsItems.size())) {
        Engine::Log::Error("[MetaUI] No mission " + std::to_string(index) + " to highlight");
        return;
    }
    if (Framework::ScrollRoller* roller = itemsScrollRoller.Get())
        roller->RollFor(index, Framework::ScrollRoller::RollType::Out, false);
    // Stopping the routine still waiting means that of two quick highlights only the later one
    // places an effect.
    StopRoutine(highlight_);
    highlight_ = StartRoutine(Highlight_Routine(index));
}

// Expects an index that HighlightMission has already checked.
Engine::Routine MetaUI::Highlight_Routine(int32_t index) {
    co_await Engine::Seconds{kHighlightDelay};
    Engine::RectTransform* cell = missionsItems[static_cast<size_t>(index)].Get();
    Framework::Pool* pool = effects.Get();
    if (!cell || !pool) co_return;
    // The position is read after the wait, since the roll moves the cells and an earlier reading
    // would place the effect where the cell used to be.
    if (Engine::GameObject* go = pool->Get("MissionOpened")) go->transform().SetPosition(cell->transform().position());
}

}  // namespace Velorin
