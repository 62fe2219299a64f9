#pragma once
// A flight of gems across the screen to the gem counter: the gems leave in at most maxBursts bursts,
// burstInterval apart, dealt one by one over the bursts in turn; each flies an eased arc and, when it has
// lived arrival of its life, vanishes at the target and is counted. The effect ends (and calls its
// completion) when the last gem has arrived. It only animates; nobody's balance changes here.
//
// Lifecycle:
//   1. Awake   the base collects its parts; the gem images are made on first use, below this object
//   2. Fly     places the gems and plays; its life is the flight's length, on real time
//   3. Update  moves the gems and reports each arrival
//   4. OnDisable (or OnReturn) hides the gems still flying; no arrival is reported for them
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "framework/effect.h"

namespace Engine {
class Image;
class Random;
class RectTransform;
struct Sprite;
}  // namespace Engine

namespace Velorin {

class GemsEffect : public Framework::Effect {
public:
    // More gems than this fly as this many: the flight stays readable and cheap.
    static constexpr int32_t kMaxGems = 60;

    // Template data.
    std::shared_ptr<Engine::Sprite> gemSprite;
    Engine::Vector2 gemSize{56, 56};
    float life = 0.75f;          // seconds of a gem's life
    float arrival = 0.8f;        // part of its life after which a gem has arrived
    float burstInterval = 0.06f;
    int32_t maxBursts = 8;
    float scatter = 60;          // canvas units a gem starts away from the source
    float arc = 140;             // how far the path bows out sideways
    Engine::Random* random = nullptr;  // none: the engine's own

    // Flies count gems (at most kMaxGems) from the centre of from to the centre of to (both followed while
    // they move). onArrived runs as each gem arrives, onCompleted once after the last; nothing flies for 0.
    void Fly(Engine::RectTransform* from, Engine::RectTransform* to, int32_t count, std::function<void()> onArrived,
             std::function<void()> onCompleted);
    // The gems in the air, and when the flight ends (seconds after it began).
    int32_t Flying() const;
    float Duration() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Gem {
        Engine::Image* image = nullptr;  // below this object
        float start = 0;                 // seconds after the flight began
        Engine::Vector2 offset;          // from the source's centre
        float bow = 0;                   // sideways, -1..1 of arc
        bool arrived = true;
    };
    Engine::Image* MakeImage(int index);
    Engine::Vector2 Local(Engine::RectTransform* rect) const;
    void Place(Gem& gem, float age);
    // Advances the flight by dt seconds: gems start, move and arrive.
    void Step(float dt);
    void HideAll();

    std::vector<Gem> gems_;
    Engine::Handle<Engine::RectTransform> from_, to_;
    Engine::Vector2 fromAt_, toAt_;  // where they were last seen, for one that is gone
    std::function<void()> onArrived_;
    float clock_ = 0;
    bool flying_ = false;
    uint64_t flight_ = 0;
};

}  // namespace Velorin
