#pragma once
// The embedded store's payment sheet over the game: the product, its price, Confirm and Cancel. A
// confirmed payment shows "Processing" for a moment of real time before it is answered; the Back key
// cancels while the player may still choose.
#include <functional>
#include <string>

#include "engine/component.h"

namespace Engine {
class RectTransform;
class GameObject;
}  // namespace Engine

namespace Platform {

class PurchaseScreen : public Engine::Component {
public:
    struct Offer {
        std::string title;
        std::string description;
        std::string price;
        bool consumable = true;
    };

    // Builds the sheet as a top-level object; answered(confirmed) is called once, then it goes.
    static PurchaseScreen* Open(Engine::World& world, const Offer& offer, double processingSeconds,
                                std::function<void(bool confirmed)> answered);

    Engine::RectTransform* confirmControl() const { return confirm_; }
    Engine::RectTransform* cancelControl() const { return cancel_; }
    bool processing() const { return processing_; }
    void Confirm();
    void Cancel();

protected:
    void Update() override;
    // Taken away unanswered (the game's teardown), it counts as cancelled.
    void OnDestroy() override;

private:
    void Build(const Offer& offer);
    void Answer(bool confirmed);

    std::function<void(bool)> answered_;
    double processingSeconds_ = 1;
    double processed_ = 0;
    bool processing_ = false, answeredOnce_ = false;
    // Parts of the sheet's own tree.
    Engine::RectTransform* confirm_ = nullptr;
    Engine::RectTransform* cancel_ = nullptr;
    Engine::GameObject* status_ = nullptr;
};

}  // namespace Platform
