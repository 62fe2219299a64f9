/*
 * Builds a modal store dialog from a Look and turns the player's choice into a single callback.
 * Open creates the canvas, stores the Look and the callback, then runs Build for the parts and
 * Refresh for their colours. Star presses go through Rate, which refreshes the dialog, while
 * buttons and the Escape key go through Press, which answers and destroys it. answeredOnce_ is
 * shared by Press and OnDestroy and keeps the answer from being given twice.
 */
#include "platform/store_prompts/prompt_screen.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pressable.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "platform/store_ui/store_ui.h"

namespace Platform {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;
namespace Ui = StoreUi;

constexpr Color kStarOn = Color::FromBytes(255, 196, 30);
constexpr Color kStarOff = Color::FromBytes(84, 92, 112);

PromptScreen* PromptScreen::Open(Engine::World& world, const std::string& name, Look look,
                                 std::function<void(int, int)> answered) {
    RectTransform* canvas = Ui::CreateScreen(world, name, Color(0, 0, 0, 0.6f));
    // The component sits on the canvas's parent, the top-level object, so destroying its game
    // object takes the whole dialog along. The Look must be stored before Build, which reads it.
    auto* screen = canvas->transform().parent()->gameObject().AddComponent<PromptScreen>();
    screen->look_ = std::move(look);
    screen->answered_ = std::move(answered);
    screen->Build();
    screen->Refresh();
    return screen;
}

void PromptScreen::Build() {
    // CreateScreen puts the canvas directly under the top-level object, as its first child.
    auto* canvas = transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
    float height = look_.stars ? 760 : 620;
    RectTransform* card = Ui::AddCard(*canvas, {900, height});
    Ui::AddText(*card, "Title", {{0.5f, 1}, {0, -90}, {820, 100}}, look_.title, 64, Ui::kText, true);
    Ui::AddText(*card, "Message", {{0.5f, 1}, {0, -230}, {800, 150}}, look_.message, 42, Ui::kDimText);
    if (look_.stars) {
        for (int i = 0; i < 5; ++i) {
            // Five stars 140 units apart, centred on the card: x runs -280, -140, 0, 140, 280.
            RectTransform* star = Ui::Place(*card, "Star" + std::to_string(i + 1), {{0.5f, 1}, {(i - 2) * 140.0f, -410}, {120, 120}});
            Engine::Image* image = Engine::Ui::AddImage(*star, Ui::StarSprite(), kStarOff);
            auto* press = star->gameObject().AddComponent<Engine::Pressable>();
            press->targetGraphic = image;
            press->Clicked.Subscribe([this, i] { Rate(i + 1); });
            stars_.push_back(star);
        }
    }
    int count = static_cast<int>(look_.buttons.size());
    float width = count > 1 ? 380 : 520;
    for (int i = 0; i < count; ++i) {
        // Centres the row with gaps of 40. Two buttons of width 380 land at x -210 and 210; a
        // single one of 520 lands at 0.
        float x = (i - (count - 1) / 2.0f) * (width + 40);
        Color color = i == count - 1 ? Ui::kAccept : Ui::kNeutral;
        Engine::Pressable* press = Ui::AddButton(*card, look_.buttons[i], {{0.5f, 0}, {x, 110}, {width, 130}}, look_.buttons[i], color);
        press->Clicked.Subscribe([this, i] { Press(i); });
        buttons_.push_back(press->gameObject().GetComponent<RectTransform>());
    }
}

void PromptScreen::Refresh() {
    // Star i stands for a rating of i + 1, so a rating of 3 lights indexes 0 to 2.
    for (size_t i = 0; i < stars_.size(); ++i)
        stars_[i]->gameObject().GetComponent<Engine::Image>()->color = int(i) < rating_ ? kStarOn : kStarOff;
    // needsStars indexes buttons_ unchecked, so it must be -1 or the index of a button in the
    // Look.
    if (look_.needsStars >= 0) {
        auto* press = buttons_[look_.needsStars]->gameObject().GetComponent<Engine::Pressable>();
        press->interactable = rating_ > 0;
        buttons_[look_.needsStars]->gameObject().GetComponent<Engine::Image>()->color =
            rating_ > 0 ? Ui::kAccept : Ui::kNeutral;
    }
}

void PromptScreen::Rate(int stars) {
    rating_ = std::clamp(stars, 0, 5);
    Refresh();
}

void PromptScreen::Press(int button) {
    if (answeredOnce_ || button < 0 || button >= int(buttons_.size())) return;
    // Press is public and can be called without a touch, so the rating is checked here as well as
    // through interactable.
    if (button == look_.needsStars && rating_ == 0) return;
    // Set before Destroy so that OnDestroy finds the dialog answered and does not report a decline
    // on top.
    answeredOnce_ = true;
    world().Destroy(&gameObject());
    if (answered_) answered_(button, rating_);
}

void PromptScreen::OnDestroy() {
    if (answeredOnce_) return;
    answeredOnce_ = true;
    if (answered_) answered_(look_.declineButton, rating_);
}

void PromptScreen::Update() {
    // Going through Press gives the key the same checks as a touch on the declining button.
    if (world().input().GetKeyDown(Engine::KeyCode::Escape)) Press(look_.declineButton);
}

}  // namespace Platform
