#pragma once
// The mission list of the mission map with the banner of the selected mission's name. The game plays one
// mission, so it proposes none (`GetIndexToPlay` is -1) and `Fill` has nothing to add; a selected cell
// names its mission and rolls into view, and a highlighted one gets a "MissionOpened" effect.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace Engine {
class Label;
class RectTransform;
}  // namespace Engine

namespace Framework {
class ButtonGroup;
class Effect;
class Pool;
class ScrollRoller;
}  // namespace Framework

namespace Velorin {

class MetaUI : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::RectTransform>> missionsItems;  // the cells, in mission order
    Engine::Handle<Framework::ButtonGroup> missionsItemsButtonGroup;
    Engine::Handle<Framework::ScrollRoller> itemsScrollRoller;
    Engine::Handle<Engine::Label> missionNameLabel;
    Engine::Handle<Framework::Effect> missionNameEffect;
    Engine::Handle<Framework::Pool> effects;  // the "Effects" pool

    static constexpr float kFillDelay = 0.5f;       // seconds after the screen is enabled
    static constexpr float kHighlightDelay = 0.3f;  // seconds after the roll starts

    // The banner's text of a mission (0-based index) in the current language.
    static std::string MissionTitle(const std::string& name);

    void HighlightMission(int32_t index);
    int32_t GetIndexToPlay() const { return -1; }
    void Fill() {}
    // What a cell's selection does: the name on the banner, its effect, the cell rolled into view.
    void SelectMission(int32_t index);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Fill_Routine();
    Engine::Routine Highlight_Routine(int32_t index);

    Engine::EventToken selection_{};
    bool subscribed_ = false;
    Engine::RoutineHandle highlight_;
};

}  // namespace Velorin
