#pragma once
// The shop's stage (content/shop_stage.h) on the embedded store and advertising network, with a real
// player saving its profile in a folder of its own, the shipped balance and texts, a 540 x 960 screen
// and scripted input: taps land on the popups' controls as a finger's would.
#include <memory>
#include <string>

#include "../game/player_fixture.h"
#include "content/shop_stage.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "framework/pool.h"
#include "platform/ads/embedded_ad_network.h"
#include "platform/purchases/embedded_store.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine
namespace Framework {
class Button;
}
namespace Velorin {
class Popup;
}

namespace Testing {

class ShopWorld {
public:
    explicit ShopWorld(Platform::EmbeddedStoreOptions storeOptions = {});
    ~ShopWorld();

    // The stage built again over the same folder, as at a new start of the game: the store reads its
    // receipts and the player its profile.
    void Restart(Platform::EmbeddedStoreOptions storeOptions = {});

    void Frames(int n = 1) { w.world.Step(1.0 / 60, n); }
    // Frames of 1/60 s for that many seconds; the advertising network's reports are delivered as they come.
    void Seconds(double seconds);
    // A tap in the middle of a control, a few frames long.
    void Tap(Engine::RectTransform* control);
    void Tap(Framework::Button* button);
    void PressBack();
    // A popup taken from the "Popups" pool and given the time to slide in.
    template <class T>
    T* Show(const char* name) {
        T* popup = stage.popups->Get<T>(name);
        Seconds(1.2);
        return popup;
    }
    // The control at a path below a popup's form.
    Engine::RectTransform* Control(Velorin::Popup* popup, const std::string& path) const;
    // The text of the label at a path below a popup's form.
    std::string TextOf(Velorin::Popup* popup, const std::string& path) const;
    // The profile file's gems, or -1 when it cannot be read.
    int64_t SavedGems() const;
    bool MessageShown(const std::string& name) const;
    std::string Receipts() const;

    PlayerWorld w;
    Engine::InputSystem input{w.world};
    Engine::ScriptedInputSource script;
    Engine::EventSystem events{w.world};
    Engine::LogCapture log;
    Platform::EmbeddedAdNetwork ads;
    std::unique_ptr<Platform::EmbeddedStore> store;
    Engine::GameObject* root = nullptr;
    Content::ShopStage stage;
};

}  // namespace Testing
