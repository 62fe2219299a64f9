#include "content/monetization_objects.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "game/monetization/advertiser.h"
#include "game/monetization/purchaser.h"
#include "game/monetization/rate_prompt.h"
#include "game/monetization/reminder.h"
#include "game/monetization/update_check.h"

namespace Content {
namespace {
// Over the popups and the curtain, under the advert's own screen.
constexpr int kBlockerOrder = 900;
}  // namespace

void BuildPurchaser(Engine::GameObject& go) {
    go.AddComponent<Velorin::Purchaser>();
}

void BuildAdvertiser(Engine::GameObject& go) {
    auto* advertiser = go.AddComponent<Velorin::Advertiser>();
    Engine::RectTransform* canvas =
        Engine::Ui::CreateCanvas(go.world(), "Blocker", &go.transform(), {1080, 1920}, 0.5f, kBlockerOrder);
    Engine::RectTransform* shade = Engine::Ui::CreateStretched("Shade", canvas);
    // Takes every touch while an advert is open, so nothing under it reacts.
    Engine::Ui::AddImage(*shade, nullptr, Engine::Color(0, 0, 0, 0.6f));
    canvas->gameObject().SetActive(false);
    advertiser->blockerGo = &canvas->gameObject();
}

void BuildReminder(Engine::GameObject& go) {
    go.AddComponent<Velorin::Reminder>();
}

void BuildStorePrompts(Engine::GameObject& go) {
    go.AddComponent<Velorin::RatePrompt>();
    go.AddComponent<Velorin::UpdateCheck>();
}

}  // namespace Content
