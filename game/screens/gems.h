#pragma once
// The gem counter: the balance as decimal text on a panel that widens with it, raised above the popups
// while a popup that pays gems is out, and the end of every gem flight (Give).
//
// Lifecycle:
//   1. Awake               the panel's width is the width of one character
//   2. InjectDependencies  Bind: the "Player", the "Popups" and "Effects" pools
//   3. Give                a real-time routine: wait, fly, count the arrivals, highlight
//   4. OnDestroy           unsubscribes from the player and the popups
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"
#include "game/rich_notified.h"

namespace Engine {
class GameObject;
class Label;
class RectTransform;
class Transform;
}  // namespace Engine
namespace Framework {
class Button;
class Pool;
class Poolable;
}  // namespace Framework

namespace Velorin {

class GemsEffect;

class Gems : public RichNotified {
public:
    // Template data: all below this object but aboveParent.
    Engine::Label* label = nullptr;
    Framework::Button* button = nullptr;
    Engine::RectTransform* panel = nullptr;
    GemsEffect* gemsEffect = nullptr;
    float widthPerCharacter = 5;
    // Popups that pay gems: while one is out the counter shows above them, under aboveParent.
    std::vector<std::string> raisingPopups = {"Victory", "Calendar", "Sale"};
    Engine::Handle<Engine::GameObject> aboveParent;

    // Takes the player's balance and follows it; popups and effects may be none.
    void Bind(Player* player, Framework::Pool* popups, Framework::Pool* effects);
    // Shows a number on the counter (the flight counts up this way).
    void SetCount(int64_t count);
    int64_t Count() const { return count_; }
    // After delay seconds of real time, flies floor(count * countCoef) gems from from to the counter;
    // onComplete runs when the last has arrived (at once when no gem flies). A count of 0 or less plays
    // nothing at all.
    void Give(int64_t count, float delay, std::function<void()> onComplete, Engine::RectTransform* from,
              float countCoef = 1);
    // Raising popups out now; never below 0.
    int32_t RaisingPopupsOut() const { return raisingOut_; }
    bool IsRaised() const { return raised_; }

    void InjectDependencies() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine Give_Routine(int64_t count, float delay, std::function<void()> onComplete,
                                 Engine::Handle<Engine::RectTransform> from, float countCoef);
    void Popups_Got(Framework::Poolable* poolable);
    void Popups_Returned(Framework::Poolable* poolable);
    bool Raises(Framework::Poolable* poolable) const;
    void Raise(bool up);
    void Highlight();

    Engine::Handle<Player> player_;
    Engine::Handle<Framework::Pool> popups_, effects_;
    Engine::Handle<Engine::GameObject> home_;
    int homeSibling_ = 0;
    float initialWidth_ = 0;
    int64_t count_ = 0;
    int32_t raisingOut_ = 0;
    bool raised_ = false;
};

}  // namespace Velorin
