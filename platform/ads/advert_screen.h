#pragma once
// The advert on screen: the creative over the whole screen, above the game, with the advert's mark, a
// countdown and a close control that appears once closing is allowed. A rewarded advert earns its reward
// when it has played to its end; closed before that it earns nothing. It plays on unscaled time, so a
// paused game does not hold it. The Back key closes it where the close control would.
#include <functional>
#include <memory>

#include "engine/component.h"
#include "platform/ads/ad_service.h"

namespace Engine {
class Image;
class Label;
class RectTransform;
}  // namespace Engine

namespace Platform {

struct AdvertCreative;

class AdvertScreen : public Engine::Component {
public:
    struct Playback {
        AdFormat format = AdFormat::Interstitial;
        double length = 5;           // seconds the advert plays
        double closableAfter = 5;    // seconds before the close control appears
        double impressionAfter = 1;  // seconds on screen that count as an impression
        bool test = false;           // a test unit's advert, marked as one
    };
    // Called on the main thread, each at most once, in the order they happen.
    struct Callbacks {
        std::function<void()> impression;
        std::function<void()> rewarded;
        std::function<void()> closed;
    };

    // Builds the screen as a top-level object; it destroys itself when closed.
    static AdvertScreen* Open(Engine::World& world, const AdvertCreative& creative, Playback playback,
                              Callbacks callbacks);

    double watched() const { return watched_; }
    bool closable() const { return watched_ >= playback_.closableAfter; }
    bool rewardEarned() const { return rewarded_; }
    // The close control (inactive until closing is allowed).
    Engine::RectTransform* closeControl() const { return close_; }
    Engine::RectTransform* actionControl() const { return action_; }
    // What the close control does; refused while it is not shown.
    void Close();

protected:
    void Update() override;
    // Taken away by anything else (the game's teardown), it counts as closed: the advert is over.
    void OnDestroy() override;

private:
    void Build(const AdvertCreative& creative);
    void Refresh();

    Playback playback_;
    Callbacks callbacks_;
    double watched_ = 0;
    bool impression_ = false, rewarded_ = false, closed_ = false;
    // Parts of the screen's own tree.
    Engine::RectTransform* close_ = nullptr;
    Engine::RectTransform* action_ = nullptr;
    Engine::Label* countdown_ = nullptr;
    Engine::Label* hint_ = nullptr;
    Engine::Image* progress_ = nullptr;
};

}  // namespace Platform
