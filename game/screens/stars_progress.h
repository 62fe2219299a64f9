#pragma once
// The score bar of a run: the score against the run's maximum, the star marks along it, the player's
// record marker and the score from which the UFO comes. The first time in a run that the score passes a
// best result above 0, a "NewRecord" message goes into the screen's column. A rise throws sparks off the
// fill's end.
#include <cstdint>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace Engine {
class Image;
class ParticleSystem;
class Label;
class RectTransform;
}  // namespace Engine
namespace Framework {
class Pool;
class Progress;
}  // namespace Framework

namespace Velorin {

class OrderedMessagesAdvanced;

class StarsProgress : public Engine::Component {
public:
    // --- template data (its own subtree) ---
    Framework::Progress* scoreProgress = nullptr;
    Engine::RectTransform* starsRoot = nullptr;
    std::vector<Engine::Image*> stars;
    Engine::Label* maxLabel = nullptr;
    Engine::Vector2 maxTopAnchor, maxCommonAnchor;  // anchored positions of the maximum label
    float recordThresholtForTopAnchor = 0;
    Engine::RectTransform* recordRoot = nullptr;
    Engine::RectTransform* recordThumbRt = nullptr;
    Engine::Label* recordLabel = nullptr;
    Engine::RectTransform* ufoRoot = nullptr;
    Engine::RectTransform* ufoThumbRt = nullptr;
    Engine::ParticleSystem* sparks = nullptr;  // at the fill's end, played when the score rises
    Engine::Color earnedColor = Engine::Color(1, 0.85f, 0.2f, 1), notEarnedColor = Engine::Color(0.3f, 0.3f, 0.4f, 1);
    // --- found elsewhere ---
    Engine::Handle<OrderedMessagesAdvanced> oma;
    Engine::Handle<Framework::Pool> pool;
    // The best result (none: 0 or less) and the UFO's score, read when asked.
    int64_t best = 0;
    float ufoScore = 0;

    std::vector<bool> starsFlags;
    bool firstTimeThisRound = true;

    // Stars at the fractions of the star row's width; a new round.
    void Init(const std::vector<float>& starsPercents);
    void SetMax(float max);
    void Set(float value, bool instant);
    void Refresh();
    void SetRecord();
    void SetUfo();

private:
    float BarWidth() const;
};

}  // namespace Velorin
