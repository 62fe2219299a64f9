/*
 * Draws a payment sheet over the game and turns the player's choice into one yes-or-no callback.
 * Open creates the canvas, attaches this component to the canvas's parent and has Build lay out
 * the parts. Confirm only starts the processing wait, which Update counts down before answering
 * true, while Cancel answers false at once. Both routes end in Answer, and OnDestroy answers for a
 * sheet removed before either; answeredOnce_ is the shared flag that keeps them from calling back
 * twice.
 */
#include "platform/purchases/purchase_screen.h"

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pressable.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "platform/store_ui/pixel_picture.h"
#include "platform/store_ui/store_ui.h"

namespace Platform {
namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;
namespace Ui = StoreUi;

// A cut gem for what is used up, a crossed-out "AD" disc for what is kept.
std::shared_ptr<Engine::Sprite> ProductIcon(bool consumable) {
    // One slot per kind, 0 for kept and 1 for used up. Each picture is drawn on first use, and the
    // static pointer then keeps the sprite alive for later sheets.
    static std::shared_ptr<Engine::Sprite> icons[2];
    auto& icon = icons[consumable ? 1 : 0];
    if (icon) return icon;
    PixelPicture p(160, 160);
    Vector2 c{80, 80};
    if (consumable) {
        p.Fill(PixelPicture::Star(c, 72, 60, 6), PixelPicture::Vertical(10, Color::FromBytes(20, 150, 255), 150,
                                                                        Color::FromBytes(150, 240, 255)));
        p.Fill(PixelPicture::Star(c + Vector2{0, 6}, 40, 30, 6), Color(1, 1, 1, 0.45f));
    } else {
        p.Fill(PixelPicture::Circle(c, 74), Color::FromBytes(235, 70, 80));
        p.Fill(PixelPicture::Circle(c, 58), Color::FromBytes(255, 255, 255));
        p.Fill(PixelPicture::Box(c, {44, 26}, 8), Color::FromBytes(60, 64, 80));
        // Turning the offset by 45 degrees makes the slanted bar an upright box. The result is
        // below zero within 66 of the centre along the bar and 9 across it: the centre gives
        // max(-66, -9) = -9, a point 10 across gives 1.
        auto bar = [c](Vector2 q) {
            Vector2 d = (q - c).Rotated(45);
            return std::max(std::fabs(d.x) - 66, std::fabs(d.y) - 9);
        };
        p.Fill(bar, Color::FromBytes(235, 70, 80));
    }
    icon = Engine::Sprite::Create(consumable ? "Gems" : "NoAds", p.ToBitmap());
    return icon;
}

}  // namespace

PurchaseScreen* PurchaseScreen::Open(Engine::World& world, const Offer& offer, double processingSeconds,
                                     std::function<void(bool)> answered) {
    RectTransform* canvas = Ui::CreateScreen(world, "PurchaseScreen", Color(0, 0, 0, 0.6f));
    // The component sits one level above the canvas, so destroying its own object takes the whole
    // sheet along.
    auto* screen = canvas->transform().parent()->gameObject().AddComponent<PurchaseScreen>();
    screen->answered_ = std::move(answered);
    screen->processingSeconds_ = processingSeconds;
    screen->Build(offer);
    return screen;
}

void PurchaseScreen::Build(const Offer& offer) {
    // Relies on the canvas being the first child of the object that Open attached this component
    // to.
    auto* canvas = transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
    // A sheet along the bottom of the screen, as a store's payment sheet slides up.
    // Its foot runs off the screen, so only its top corners are round.
    RectTransform* sheet = Ui::PlaceStrip(*canvas, "Sheet", 0, 340, 800);
    Engine::Ui::AddImage(*sheet, Ui::RoundedSprite(270, 190, 20), Color::FromBytes(246, 247, 250));
    Ui::AddText(*sheet, "Store", {{0.5f, 1}, {0, -60}, {900, 70}}, "Embedded Store", 40, Color::FromBytes(90, 96, 110), true);
    Engine::Ui::AddImage(*Ui::Place(*sheet, "Rule", {{0.5f, 1}, {0, -110}, {960, 3}}), nullptr, Color::FromBytes(220, 222, 228))
        ->raycastTarget = false;
    Engine::Ui::AddImage(*Ui::Place(*sheet, "Icon", {{0, 1}, {150, -230}, {160, 160}}), ProductIcon(offer.consumable))
        ->raycastTarget = false;
    Color ink = Color::FromBytes(28, 30, 38);
    Engine::Label* title = Ui::AddText(*sheet, "Title", {{0, 1}, {560, -190}, {620, 70}}, offer.title, 52, ink, true);
    title->alignment = Engine::HorizontalAlignment::Left;
    Engine::Label* about =
        Ui::AddText(*sheet, "Description", {{0, 1}, {560, -270}, {620, 90}}, offer.description, 36, Color::FromBytes(90, 96, 110));
    about->alignment = Engine::HorizontalAlignment::Left;
    Ui::AddText(*sheet, "Price", {{0.5f, 1}, {0, -400}, {900, 100}}, offer.price, 84, ink, true);
    Ui::AddText(*sheet, "Wallet", {{0.5f, 1}, {0, -470}, {960, 50}}, "Paid from the embedded test wallet: no real money is spent",
                30, Color::FromBytes(120, 126, 140));
    cancel_ = Ui::AddButton(*sheet, "Cancel", {{0.5f, 0}, {-240, 170}, {400, 130}}, "Cancel", Color::FromBytes(150, 156, 170))
                  ->gameObject().GetComponent<RectTransform>();
    confirm_ = Ui::AddButton(*sheet, "Confirm", {{0.5f, 0}, {240, 170}, {400, 130}}, "Confirm", Ui::kAccept)
                   ->gameObject().GetComponent<RectTransform>();
    // Both handlers hold a bare this, which relies on the buttons, as parts of this object's tree,
    // not outliving the component.
    cancel_->gameObject().GetComponent<Engine::Pressable>()->Clicked.Subscribe([this] { Cancel(); });
    confirm_->gameObject().GetComponent<Engine::Pressable>()->Clicked.Subscribe([this] { Confirm(); });
    // Shares the buttons' height on the sheet, so it stays hidden until Confirm has put them away.
    status_ = &Ui::AddText(*sheet, "Processing", {{0.5f, 0}, {0, 170}, {900, 130}}, "Processing payment...", 48, ink, true)
                   ->gameObject();
    status_->SetActive(false);
}

void PurchaseScreen::Confirm() {
    // A repeated press while processing changes nothing, so the wait is neither restarted nor
    // answered early.
    if (processing_ || answeredOnce_) return;
    processing_ = true;
    confirm_->gameObject().SetActive(false);
    cancel_->gameObject().SetActive(false);
    status_->SetActive(true);
}

void PurchaseScreen::Cancel() {
    // Once the payment is processing it can no longer be called off; the request is dropped
    // without an answer.
    if (!processing_) Answer(false);
}

void PurchaseScreen::Update() {
    if (answeredOnce_) return;
    if (processing_) {
        // Unscaled time lets the wait finish even when the game is paused by a zero time scale.
        // With a wait of 1.0 and frames of 0.25 the fourth update answers; a wait of zero is
        // answered by the first update after Confirm.
        processed_ += world().time().unscaledDeltaTime;
        if (processed_ >= processingSeconds_) Answer(true);
    } else if (world().input().GetKeyDown(Engine::KeyCode::Escape)) {
        Cancel();
    }
}

void PurchaseScreen::OnDestroy() {
    // After a normal answer the flag is already set, so the destruction that Answer asks for does
    // not report a cancellation as well.
    if (answeredOnce_) return;
    answeredOnce_ = true;
    if (answered_) answered_(false);
}

void PurchaseScreen::Answer(bool confirmed) {
    if (answeredOnce_) return;
    // Set before Destroy and the callback, so that neither OnDestroy nor a callback that reaches
    // this sheet again can answer a second time.
    answeredOnce_ = true;
    world().Destroy(&gameObject());
    if (answered_) answered_(confirmed);
}

}  // namespace Platform
