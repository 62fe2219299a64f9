/*
 * Plays an advert against a single clock. Open builds the widgets, Update adds each frame's
 * unscaled time to the watched seconds, and that sum alone decides the impression, the reward and
 * when closing is allowed. Refresh copies the resulting state to the widgets. The screen ends
 * through Close or through OnDestroy, and they share one flag so that the end is reported once.
 */
#include "platform/ads/advert_screen.h"

#include <cmath>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pressable.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "platform/ads/advert_creative.h"
#include "platform/store_ui/store_ui.h"

namespace Platform {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;
namespace Ui = StoreUi;

AdvertScreen* AdvertScreen::Open(Engine::World& world, const AdvertCreative& creative, Playback playback,
                                 Callbacks callbacks) {
    RectTransform* canvas = Ui::CreateScreen(world, "AdvertScreen", Color::FromBytes(0, 0, 0));
    Engine::GameObject& root = canvas->transform().parent()->gameObject();
    auto* screen = root.AddComponent<AdvertScreen>();
    // Playback has to be in place before Build, which reads the test flag from it. Refresh then
    // runs at once, so the close control is already hidden before the first Update.
    screen->playback_ = playback;
    screen->callbacks_ = std::move(callbacks);
    screen->Build(creative);
    screen->Refresh();
    return screen;
}

void AdvertScreen::Build(const AdvertCreative& creative) {
    // Depends on the tree CreateScreen makes: this component sits on the root and the canvas is
    // its first child.
    auto* canvas = transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
    RectTransform* picture = Engine::Ui::CreateStretched("Creative", canvas);
    Engine::Image* image = Engine::Ui::AddImage(*picture, Engine::Sprite::Create(creative.brand, creative.picture.ToBitmap()));
    image->preserveAspect = true;
    image->raycastTarget = false;

    // The top bar: the advert's mark, the countdown, the close control at the right, the progress below.
    RectTransform* bar = Ui::PlaceStrip(*canvas, "Bar", 1, -70, 140);
    Engine::Ui::AddImage(*bar, nullptr, Color(0, 0, 0, 0.35f))->raycastTarget = false;
    float markWidth = playback_.test ? 220 : 110;
    // The centre moves with the width so that the left edge stays at 40: a width of 220 puts it at
    // 150, and 110 puts it at 95.
    RectTransform* mark = Ui::Place(*bar, "Mark", {{0, 0.5f}, {40 + markWidth / 2, 0}, {markWidth, 64}});
    Engine::Ui::AddImage(*mark, Ui::RoundedSprite(60, 32, 10), Color::FromBytes(255, 204, 0))->raycastTarget = false;
    Ui::AddText(*mark, "Text", {{0.5f, 0.5f}, {}, mark->sizeDelta()}, playback_.test ? "Test Ad" : "Ad", 40,
                Color::FromBytes(30, 30, 30), true);
    countdown_ = Ui::AddText(*bar, "Countdown", {{0.5f, 0.5f}, {0, 0}, {600, 100}}, "", 44);
    hint_ = Ui::AddText(*canvas, "Hint", {{1, 1}, {-380, -175}, {700, 60}}, "", 32);
    hint_->alignment = Engine::HorizontalAlignment::Right;
    progress_ = Engine::Ui::AddImage(*Ui::PlaceStrip(*bar, "Progress", 0, 4, 8), nullptr, Color::FromBytes(255, 204, 0));
    // The filled type is what lets Refresh show progress through fillAmount alone, without
    // resizing the strip.
    progress_->type = Engine::Image::Type::Filled;
    progress_->fillMethod = Engine::Image::FillMethod::Horizontal;
    progress_->raycastTarget = false;

    close_ = Ui::Place(*bar, "Close", {{1, 0.5f}, {-80, 0}, {110, 110}});
    Engine::Image* disc = Engine::Ui::AddImage(*close_, Ui::RoundedSprite(56, 56, 28), Color(0, 0, 0, 0.6f));
    Ui::AddText(*close_, "Cross", {{0.5f, 0.5f}, {0, 4}, {110, 110}}, "\xC3\x97", 80, Color::White(), true);
    auto* closePress = close_->gameObject().AddComponent<Engine::Pressable>();
    closePress->targetGraphic = disc;
    closePress->Clicked.Subscribe([this] { Close(); });

    // The product's texts and its call to action at the bottom.
    Ui::AddText(*canvas, "Brand", {{0.5f, 0}, {0, 500}, {1000, 130}}, creative.brand, 96, Color::White(), true);
    Ui::AddText(*canvas, "Tagline", {{0.5f, 0}, {0, 380}, {900, 140}}, creative.tagline, 46, Color::White());
    Engine::Pressable* action = Ui::AddButton(*canvas, "Action", {{0.5f, 0}, {0, 220}, {560, 130}}, creative.action,
                                              creative.accent);
    action_ = action->gameObject().GetComponent<RectTransform>();
    // Copied because creative is only borrowed for this call, while the handler runs whenever the
    // button is pressed.
    std::string brand = creative.brand;
    action->Clicked.Subscribe([brand] { Engine::Log::Info("[Ads] The advert of " + Engine::Quoted(brand) + " was clicked"); });
}

void AdvertScreen::Update() {
    // Once closed, the clock stands still and no callback follows, even if the object gets another
    // frame.
    if (closed_) return;
    watched_ += world().time().unscaledDeltaTime;
    if (!impression_ && watched_ >= playback_.impressionAfter) {
        // The flag is set before the call, so the report cannot repeat if the callback leads back
        // here. The reward below works the same way.
        impression_ = true;
        if (callbacks_.impression) callbacks_.impression();
    }
    if (playback_.format == AdFormat::Rewarded && !rewarded_ && watched_ >= playback_.length) {
        rewarded_ = true;
        if (callbacks_.rewarded) callbacks_.rewarded();
    }
    // Checked after the reward, so pressing the key in the frame that completes the advert still
    // earns it: 4.98 s watched plus a 0.03 s frame passes a length of 5, and rewarded is called
    // before closed.
    if (world().input().GetKeyDown(Engine::KeyCode::Escape) && closable()) Close();
    // Close may just have asked for the widgets to be destroyed, so they are left alone then.
    if (!closed_) Refresh();
}

void AdvertScreen::Refresh() {
    bool rewardedAdvert = playback_.format == AdFormat::Rewarded;
    // Rounded up for display, so 4.2 s left reads as 5. Update marks the reward before refreshing,
    // so the countdown goes from 1 straight to "Reward earned" without showing 0.
    double left = std::max(0.0, playback_.length - watched_);
    progress_->fillAmount = static_cast<float>(std::min(1.0, watched_ / playback_.length));
    if (rewardedAdvert)
        countdown_->text = rewarded_ ? "Reward earned" : Engine::Format("Reward in {0} s", int(std::ceil(left)));
    else
        countdown_->text = closable() ? "" : Engine::Format("You can close the advert in {0} s",
                                                            int(std::ceil(playback_.closableAfter - watched_)));
    close_->gameObject().SetActive(closable());
    // Shown only between the two limits: if closing is allowed after 5 s and the length is 15 s,
    // the warning stands from 5 to 15 s.
    hint_->text = rewardedAdvert && closable() && !rewarded_ ? "Closing now earns no reward" : "";
}

void AdvertScreen::OnDestroy() {
    // After Close the flag is already set, so nothing is reported twice. Otherwise the end is
    // reported here, even if closing was not allowed yet.
    if (closed_) return;
    closed_ = true;
    if (callbacks_.closed) callbacks_.closed();
}

void AdvertScreen::Close() {
    // A second call is refused as well as an early one, so callers should check closable() first,
    // as Update does for the Back key.
    if (closed_ || !closable()) {
        VELORIN_MISUSE("[Ads] The advert cannot be closed yet");
        return;
    }
    // Set before Destroy so that OnDestroy, whenever it runs, finds the screen closed and leaves
    // the report to this method.
    closed_ = true;
    world().Destroy(&gameObject());
    if (callbacks_.closed) callbacks_.closed();
}

}  // namespace Platform
