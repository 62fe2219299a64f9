/*
 * Builds the object tree of the result popup and ties it to a VictoryPopup component. Registration
 * stores a template, and running its builder makes the frame, adds the component and then lays the
 * bubbles from top to bottom. AddBubble also enters each bubble with its delay in the popup's
 * list, while labels, pictures and bars are handed over through the popup's fields. Texts that
 * depend on the run are left empty here for the popup to fill. Clicks travel back through handles,
 * so a button holds no bare pointer to the popup.
 */
#include "content/victory_popup_view.h"

#include <string>

#include "content/art/art.h"
#include "content/profile_looks.h"
#include "content/ui_sparkles.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/progress.h"
#include "framework/ribbon.h"
#include "game/screens/victory_popup.h"

namespace Content {
namespace {

using namespace Looks;
namespace Ui = Engine::Ui;
using Velorin::VictoryPopup;

// Places on the form are offsets from its centre, so y runs from 860 at the top to -860 at the
// bottom.
constexpr Vector2 kFormSize{960, 1720};
// Leaves 40 on each side of the form. Three ratings of 270 at x -290, 0 and 290 reach from -425 to
// 425, which still fits inside the 440 of each half.
constexpr float kBubbleWidth = 880;
constexpr Color kPlasma = Color::FromBytes(120, 230, 255);
constexpr Color kGems = Color::FromBytes(255, 150, 240);
constexpr Color kFault = Color::FromBytes(255, 120, 140);
constexpr Color kPay = Color::FromBytes(255, 170, 40);
constexpr Color kBest = Color::FromBytes(200, 150, 30);

// The callback keeps a handle and asks it for the popup at the moment of the click; if the popup
// is gone by then, the click does nothing. The method pointer lets one helper serve the different
// handlers.
void OnClick(Framework::Button* button, VictoryPopup* popup, void (VictoryPopup::*method)()) {
    Engine::Handle<VictoryPopup> held = popup;
    button->onClick = [held, method] {
        if (VictoryPopup* p = held.Get()) (p->*method)();
    };
}

// A bubble: a soft panel that wobbles as it comes out, at its place on the form.
RectTransform* AddBubble(VictoryPopup& popup, RectTransform& form, const char* name, float y, float height,
                         float delay) {
    // Anchored to the middle of the form, so y is the bubble's own height above or below that
    // middle.
    RectTransform* rt = Ui::CreateRect(name, &form, {0.5f, 0.5f}, {0, y}, {kBubbleWidth, height});
    Ui::AddImage(*rt, Panel(static_cast<int>(kBubbleWidth), static_cast<int>(height), 40,
                            Color(1, 1, 1, 0.10f), Color(1, 1, 1, 0.04f), Color(1, 1, 1, 0.16f)))
        ->raycastTarget = false;
    AddPlainButton(rt->gameObject());
    // The call order of AddBubble becomes the order of this list. The delay is just stored with
    // the object; nothing in this builder waits for it.
    popup.bubbles.push_back({name, delay, &rt->gameObject()});
    return rt;
}

// Hands the same label back, so it can wrap an AddText or AddTerm call in the middle of an
// expression.
Engine::Label* LeftAligned(Engine::Label* label) {
    label->alignment = Engine::HorizontalAlignment::Left;
    return label;
}

// A rating's button: its sign on top, its name, and the ribbon of spinner, place, "up" and failure signs;
// the three jiggle one after another.
VictoryPopup::Rating AddRating(RectTransform& parent, const char* name, float x, float jellifyDelay,
                               const std::string& term, std::shared_ptr<Engine::Sprite> sign,
                               Engine::Image** signImage) {
    // Returns the parts by value; the caller stores them in the popup and adds the click handler
    // itself, since the handler differs from rating to rating.
    const Vector2 size{270, 250};
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, {x, 0}, size);
    Ui::AddImage(*rt, Panel(270, 250, 40, Color::FromBytes(70, 92, 190), Color::FromBytes(40, 50, 120),
                            Color(1, 1, 1, 0.35f)));
    VictoryPopup::Rating rating;
    rating.button = rt->gameObject().AddComponent<Framework::Button>();
    Engine::Image* image = AddPicture(*rt, "Sign", {0, 70}, {96, 96}, std::move(sign));
    // Optional: pass null when the sign stays as it is. The country asks for the picture because
    // its sign is null at build time and has to be set once the flag is known.
    if (signImage) *signImage = image;
    AddTerm(*rt, "Name", {0, 0}, {250, 44}, term, 30, kDimText, true);

    RectTransform* ribbonRt = Ui::CreateRect("Place", rt, {0.5f, 0.5f}, {0, -70}, {250, 70});
    rating.ribbon = ribbonRt->gameObject().AddComponent<Framework::Ribbon>();
    rating.ribbon->type = Framework::Fitable::Type::Horizontal;
    rating.ribbon->forcePreferredSizeForTextChilds = true;
    rating.ribbon->startIndent = rating.ribbon->endIndent = 0;
    // Over the ribbon, not in it: the spinner stays in the middle however wide the place is.
    rating.spinnerGo = AddSpinner(*rt, "Spinner", {0, -70}, 56);
    // Empty until a place is written. The label, the "up" sign and the failure sign are all
    // children of the ribbon, which lays out its children in a row.
    rating.placeLabel = AddText(*ribbonRt, "Label", {0, 0}, {120, 64}, "", 48, kGold, true);
    // The arrow and the count sit under one object, so switching that object shows or hides both
    // together.
    RectTransform* up = Ui::CreateRect("Up", ribbonRt, {0.5f, 0.5f}, {0, 0}, {110, 64});
    rating.upGo = &up->gameObject();
    AddPicture(*up, "Arrow", {-30, 0}, {44, 44}, Art::Get("Board", "ArrowUp"), kAgree);
    rating.upLabel = LeftAligned(AddText(*up, "Count", {25, 0}, {70, 56}, "", 34, kAgree, true));
    rating.faultGo =
        &AddPicture(*ribbonRt, "Fault", {0, 0}, {64, 64}, Art::Get("Board", "NoConnection"), kFault)
             ->gameObject();
    // The three calls pass 0, 0.5 and 1, which is what sets the jiggles apart.
    rating.jellifyDelay = jellifyDelay;
    PassPointers(*rt);
    return rating;
}

// A bar: the back, the fill growing from the left edge, and a glow over it for the moment it is full.
Framework::Progress* AddBar(RectTransform& parent, Vector2 position, float width, Engine::Image** back,
                            Engine::Image** fill, Engine::GameObject** blink, Engine::ParticleSystem** sparks) {
    // Back, fill and blink may be null when the caller has no use for them. Sparks is written
    // without a check, so it needs a real address.
    RectTransform* bar = Ui::CreateRect("Bar", &parent, {0.5f, 0.5f}, position, {width, 36});
    Engine::Image* backImage = Ui::AddImage(*bar, Art::Get("UI", "White"), Color(1, 1, 1, 0.2f));
    backImage->raycastTarget = false;
    // Anchor and pivot are both at the middle of the left edge and the width starts at zero, so a
    // growing width pushes just the right end outwards.
    RectTransform* fillRt = Ui::CreateRect("Fill", bar, {0, 0.5f}, {0, 0}, {0, 36}, {0, 0.5f});
    Engine::Image* fillImage = Ui::AddImage(*fillRt, Art::Get("UI", "White"), kAgree);
    fillImage->raycastTarget = false;
    // Sparks thrown off the fill's moving end.
    *sparks = AddSparkles(*fillRt, "Sparks", {}, 70, Color(1, 1, 0.75f, 1), SparklesKind::Sparks, {1, 0.5f});
    // The glow is 60 wider than the bar, so it spills 30 past each end: a bar of 780 gets a glow
    // of 840.
    Engine::Image* glow =
        AddPicture(*bar, "Blink", {0, 0}, {width + 60, 110}, Art::Get("UI", "Glow"), Color(1, 1, 0.8f, 0.8f));
    // Without this the picture would keep its own proportions instead of stretching along the bar.
    glow->preserveAspect = false;
    glow->gameObject().SetActive(false);
    // The component gets both rects because the fill's width is measured against the bar's.
    // Callers keep the returned pointer to move the bar later.
    auto* progress = bar->gameObject().AddComponent<Framework::Progress>();
    progress->barRt = bar;
    progress->fillRt = fillRt;
    progress->smoothTime = 0.3f;
    if (back) *back = backImage;
    if (fill) *fill = fillImage;
    if (blink) *blink = &glow->gameObject();
    return progress;
}

// Run by the template with the popup's root object. The component is added before the bubbles,
// since AddBubble writes into its list and the handlers need it as their target.
void BuildVictoryPopup(Engine::GameObject& root) {
    Frame f = BuildFrame(root, kFormSize, Side::Up, Side::Down, false);
    auto* popup = root.AddComponent<VictoryPopup>();
    // Looked up on the form that BuildFrame made, not added here.
    popup->formButton = f.form->gameObject().GetComponent<Framework::Button>();
    popup->ranksColors = RanksColors();
    popup->ranksSprites = RanksSprites();

    // Closes the popup once every bubble is out: the whole screen around the form.
    Framework::Button* behind = AddHitArea(*f.root, "BehindButton", {0, 0}, {4000, 4000});
    // The area is far larger than the form and was added last, so it is moved down to second place
    // among the root's children; left on top it would take the pointer from the form's own
    // buttons.
    behind->transform().SetSiblingIndex(1);
    Answer(f, "BehindButton", behind, Result::Close);
    popup->behindButton = behind;

    AddTerm(*f.form, "Title", {0, 780}, {800, 100}, "Victory/Title", 70, kText, true);

    // Two texts and three buttons share the centre of this bubble. They are alternatives, and each
    // has a field of its own so that it can be switched separately.
    RectTransform* record = AddBubble(*popup, *f.form, "Record", 640, 130, 0.3f);
    popup->recordGo =
        &AddTerm(*record, "NewRecord", {0, 0}, {820, 100}, "Victory/Record", 60, kGold, true)->gameObject();
    popup->myBestResultGo =
        &AddTerm(*record, "MyBest", {0, 0}, {820, 100}, "Victory/MyBestResult", 50, kGold, true)
             ->gameObject();
    popup->bestInTheWorldButton = AddTermPill(*record, "BestInTheWorld", {0, 0}, {700, 110},
                                              "Victory/BestInTheWorld", kBest, Art::Get("Icons", "Cup_Gold"));
    popup->bestInTheCountryButton =
        AddTermPill(*record, "BestInTheCountry", {0, 0}, {700, 110}, "Victory/BestInTheCountry", kBest,
                    Art::Get("Icons", "Cup_Gold"));
    popup->bestTodayButton = AddTermPill(*record, "BestToday", {0, 0}, {700, 110}, "Victory/BestToday", kBest,
                                         Art::Get("Icons", "Cup_Gold"));

    // The score spans x from -410 to -10 and the time from 20 to 420, so long values have 400 each
    // before they meet.
    RectTransform* results = AddBubble(*popup, *f.form, "Results", 470, 170, 0.4f);
    popup->scoreLabel = AddText(*results, "Score", {-210, 0}, {400, 120}, "", 84, kPlasma, true);
    popup->timeLabel = AddText(*results, "Time", {220, 0}, {400, 120}, "", 64, kText, true);

    RectTransform* ratings = AddBubble(*popup, *f.form, "GlobalLocalDaily", 220, 290, 0.4f);
    PassPointers(*ratings);
    // Filled by the country's AddRating call below, then passed on to the popup.
    Engine::Image* flag = nullptr;
    popup->globalRating =
        AddRating(*ratings, "World", -290, 0, "Victory/World", Art::Get("Board", "Globe"), nullptr);
    popup->localRating = AddRating(*ratings, "Country", 0, 0.5f, "Victory/Country", nullptr, &flag);
    popup->localRatingFlagImage = flag;
    popup->dailyRating =
        AddRating(*ratings, "Today", 290, 1, "Victory/Today", Art::Get("UI", "Disc"), nullptr);
    // Lies exactly over the sign of today's rating, a plain disc at the same {0, 70}, so the text
    // reads as written on the disc. It is a child of the rating's button and moves with it.
    popup->dayLabel = AddText(*popup->dailyRating.button->GetComponent<RectTransform>(), "Day", {0, 70},
                              {96, 60}, "", 44, Color::FromBytes(40, 50, 120), true);
    OnClick(popup->globalRating.button, popup, &VictoryPopup::OnGlobalRatingButtonClick);
    OnClick(popup->localRating.button, popup, &VictoryPopup::OnLocalRatingButtonClick);
    OnClick(popup->dailyRating.button, popup, &VictoryPopup::OnDailyRatingButtonClick);

    // Same place, size and delay as the ratings bubble above: the invitation stands in for the
    // ratings. Its object is kept in the popup so that the choice can be made there.
    RectTransform* nickname = AddBubble(*popup, *f.form, "Nickname", 220, 290, 0.4f);
    PassPointers(*nickname);
    popup->nicknameGo = &nickname->gameObject();
    AddTerm(*nickname, "Hint", {0, 70}, {800, 110}, "Victory/NicknameHint", 40, kDimText);
    OnClick(AddTermPill(*nickname, "NicknameButton", {0, -70}, {700, 120}, "Victory/JoinRatings", kAgree,
                        Sign("Edit")),
            popup, &VictoryPopup::OnNicknameButtonClick);

    RectTransform* gems = AddBubble(*popup, *f.form, "Gems", -20, 170, 0.4f);
    PassPointers(*gems);
    // The earned gems take the left side, x from -380 to -20, and the advert's button the right,
    // from 60 to 400. The ribbon fits icon and count to the width of the number.
    RectTransform* gemsRow = Ui::CreateRect("Earned", gems, {0.5f, 0.5f}, {-200, 0}, {360, 120});
    popup->gemsRibbon = gemsRow->gameObject().AddComponent<Framework::Ribbon>();
    popup->gemsRibbon->type = Framework::Fitable::Type::Horizontal;
    popup->gemsRibbon->forcePreferredSizeForTextChilds = true;
    popup->gemsIconGo =
        &AddPicture(*gemsRow, "Icon", {0, 0}, {96, 96}, Art::Get("Icons", "Gem"))->gameObject();
    popup->gemsLabel = AddText(*gemsRow, "Count", {0, 0}, {120, 100}, "", 76, kGems, true);
    Framework::Button* more =
        AddPill(*gems, "MoreGems", {230, 0}, {340, 120}, "", kPay, Art::Get("Shop", "Advert"));
    // The pill is made with an empty text, and its label is found by the child name "Caption". The
    // result of Find is used at once, so renaming that child in the pill's builder breaks this
    // line.
    popup->gemsXLabel = more->transform().Find("Caption")->gameObject().GetComponent<Engine::Label>();
    OnClick(more, popup, &VictoryPopup::OnGemsButtonClick);

    RectTransform* newMap = AddBubble(*popup, *f.form, "NewMap", -230, 170, 0.4f);
    LeftAligned(AddTerm(*newMap, "Name", {0, 45}, {800, 50}, "Victory/NewMapProgress", 34, kDimText));
    // No back or fill picture is asked for here, unlike the level's bar below, whose two pictures
    // the popup keeps.
    popup->newMapProgress = AddBar(*newMap, {0, -25}, 780, nullptr, nullptr, &popup->newMapBlinkGo,
                                   &popup->newMapSparks);
    // Covers the same area as the bar, so the two are meant to take turns: the bar while it fills,
    // the message when a map is reached.
    popup->newMapMessageGo =
        &AddTerm(*newMap, "Message", {0, -20}, {800, 90}, "Victory/NewMap", 56, kGold, true)->gameObject();
    AddPlainButton(*popup->newMapMessageGo);

    RectTransform* level = AddBubble(*popup, *f.form, "LevelUp", -440, 170, 0.4f);
    // Created without a sprite, like the other two rank pictures below; the popup holds the rank
    // sprites and colours set above.
    popup->rankFromImage = AddPicture(*level, "RankFrom", {-380, 10}, {80, 80}, nullptr);
    popup->levelFromLabel = AddText(*level, "LevelFrom", {-380, -50}, {120, 44}, "", 34, kGold, true);
    // The bar is 600 wide and ends at x 300. The rank pictures are centred at 380 and 80 wide, so
    // they begin at 340 and leave a gap of 40 on each side.
    popup->levelUpProgress = AddBar(*level, {0, 10}, 600, &popup->levelUpBackImage, &popup->levelUpFillImage,
                                    &popup->levelUpBlinkGo, &popup->levelUpSparks);
    popup->rankToImage = AddPicture(*level, "RankTo", {380, 10}, {80, 80}, nullptr);
    popup->levelToLabel = AddText(*level, "LevelTo", {380, -50}, {120, 44}, "", 34, kGold, true);
    // One parent for text, rank and level, so the whole message over the bar is switched through a
    // single object.
    RectTransform* levelMessage = Ui::CreateRect("Message", level, {0.5f, 0.5f}, {0, 0}, {800, 150});
    popup->levelUpMessageGo = &levelMessage->gameObject();
    AddPlainButton(*popup->levelUpMessageGo);
    AddTerm(*levelMessage, "Text", {-60, 0}, {500, 100}, "Victory/LevelUp", 60, kGold, true);
    popup->levelUpMessageRankImage = AddPicture(*levelMessage, "Rank", {240, 0}, {100, 100}, nullptr);
    popup->levelUpMessageLevelLabel =
        AddText(*levelMessage, "Level", {330, 0}, {100, 70}, "", 50, kGold, true);

    RectTransform* tap = AddBubble(*popup, *f.form, "TapToContinue", -700, 170, 0.5f);
    PassPointers(*tap);
    popup->tapToContinueButton =
        AddTermPill(*tap, "Continue", {0, 0}, {560, 130}, "Victory/Continue", kAgree);
    // The press goes to the popup through onPress, while Answer below ties the same button to the
    // form's result Agree. The handle guards against a popup that is already gone, as in OnClick.
    popup->tapToContinueButton->onPress = [held = Engine::Handle<VictoryPopup>(popup)] {
        if (VictoryPopup* p = held.Get()) p->OnTapToContinueButtonPress();
    };
    Answer(f, "Continue", popup->tapToContinueButton, Result::Agree);
}

}  // namespace

// Nothing is built at this point: the template pairs the popup's name with its builder under the
// path that opens it.
void RegisterVictoryPopup(Engine::World& world) {
    world.resources().Register("Prefabs/Popups/Victory",
                               Engine::Template{kVictoryPopupName, true, BuildVictoryPopup});
}

}  // namespace Content
