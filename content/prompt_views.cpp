// The popups that ask something of the player: gems for an advert, the rate dialog and the update.
#include "content/art/art.h"
#include "content/monetization_views.h"
#include "content/shop_looks.h"
#include "engine/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/popup_gear.h"
#include "game/monetization/rate_popup.h"
#include "game/monetization/update_popup.h"
#include "game/monetization/watch_ads_popup.h"

namespace Content::Shop {
namespace {

using Result = Framework::PopupGear::Result;

// Shared by the paired answers at the foot of the rate and update popups. In the rate popup the
// two centres are 380 apart, so a width of 330 leaves a gap of 50; a width over 380 would make
// Later and Never overlap.
constexpr Vector2 kAnswer{330, 124};

}  // namespace

// The Watch button goes straight to the popup's handler and is not entered in the gear's list of
// buttons, unlike the answers of the other two popups. The frame also keeps BuildFrame's default
// third argument, where the others pass false.
void BuildWatchAdsPopup(Engine::GameObject& root) {
    const Vector2 size{860, 980};
    Frame frame = BuildFrame(root, size);
    auto* popup = root.AddComponent<Velorin::WatchAdsPopup>();
    const Engine::World& world = root.world();
    AddText(*frame.form, "Title", {0, size.y / 2 - 90}, {700, 110}, Text(world, "WatchAds/Title"), 72, kText,
            true);
    AddCloseButton(frame, size);
    AddPicture(*frame.form, "Advert", {0, 150}, {300, 300}, Art::Get("Shop", "Advert"));
    // The text starts empty and the popup keeps the pointer, so the amount can be written in later
    // without searching the tree.
    popup->gemsCountLabel = AddText(*frame.form, "Count", {0, -60}, {500, 120}, "", 90, kGold, true);
    AddText(*frame.form, "Message", {0, -160}, {760, 90}, Text(world, "WatchAds/Message"), 38, kDimText);
    Framework::Button* watch = AddPill(*frame.form, "Watch", {0, -size.y / 2 + 120}, {480, 130},
                                       Text(world, "WatchAds/Watch"), kPay);
    CallOnClick(*watch, popup, &Velorin::WatchAdsPopup::OnWatchButtonClick);
}

void BuildRatePopup(Engine::GameObject& root) {
    const Vector2 size{880, 900};
    // A stray tap on the backdrop is no answer.
    Frame frame = BuildFrame(root, size, false);
    auto* popup = root.AddComponent<Velorin::RatePopup>();
    const Engine::World& world = root.world();
    AddText(*frame.form, "Title", {0, size.y / 2 - 90}, {760, 110}, Text(world, "Rate/Title"), 66, kText,
            true);
    // The offsets run -260, -130, 0, 130, 260, which leaves 10 between pictures 120 wide. The
    // stars get no click handler: the answer comes from the buttons below.
    for (int i = 0; i < 5; ++i)
        AddPicture(*frame.form, "Star", {(i - 2) * 130.0f, 190}, {120, 120}, Art::Get("UI", "Star"), kGold);
    AddText(*frame.form, "Message", {0, 20}, {760, 160}, Text(world, "Rate/Message"), 40, kDimText);
    Framework::Button* rate =
        AddPill(*frame.form, "Rate", {0, -150}, {520, 130}, Text(world, "Rate/Rate"), kBuy);
    // Wired twice: the click handler here does the popup's own part, and the gear entry below
    // gives the answer Agree.
    CallOnClick(*rate, popup, &Velorin::RatePopup::OnRateButtonClick);
    Framework::Button* later =
        AddPill(*frame.form, "Later", {-190, -320}, kAnswer, Text(world, "Rate/Later"), kFace);
    Framework::Button* never = AddPill(*frame.form, "Never", {190, -320}, kAnswer, Text(world, "Rate/Never"),
                                       Color::FromBytes(112, 120, 168));
    // Later and Never carry different results, Disagree and Close, so code that reads the result
    // can tell one refusal from the other.
    frame.gear->buttons.push_back({"Rate", rate, Result::Agree});
    frame.gear->buttons.push_back({"Later", later, Result::Disagree});
    frame.gear->buttons.push_back({"Never", never, Result::Close});
}

void BuildUpdatePopup(Engine::GameObject& root) {
    const Vector2 size{900, 700};
    Frame frame = BuildFrame(root, size, false);
    auto* popup = root.AddComponent<Velorin::UpdatePopup>();
    const Engine::World& world = root.world();
    AddText(*frame.form, "Title", {0, 220}, {800, 110}, Text(world, "Popups/UpdateTitle"), 72, kText, true);
    Engine::Label* message =
        AddText(*frame.form, "Message", {0, 30}, {780, 260}, Text(world, "Popups/UpdateMessage"), 46, kText);
    message->enableWordWrapping = true;
    Framework::Button* ok =
        AddPill(*frame.form, "Ok", {-200, -220}, kAnswer, Text(world, "Popups/Ok"), kFace);
    Framework::Button* update =
        AddPill(*frame.form, "Update", {200, -220}, kAnswer, Text(world, "Popups/Update"), kBuy);
    // Ok gets no handler of its own, just a gear entry with Close; Update has both a handler and
    // an entry.
    CallOnClick(*update, popup, &Velorin::UpdatePopup::OnUpdateButtonClick);
    frame.gear->buttons.push_back({"Ok", ok, Result::Close});
    frame.gear->buttons.push_back({"Update", update, Result::Agree});
}

}  // namespace Content::Shop
