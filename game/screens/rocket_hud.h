#pragma once
// What the player sees of the rocket during a run: the health bar with its difference strip, the five
// ulta widgets (shield, shock wave, forsage, bullets, slow motion) whose fill is their charge, the short
// messages of the run in the screen's column, and in customize mode the layers over the run (haze,
// tutorial, the offer strip's layer). The in-game UI turns the run's events into these calls; nothing
// here changes the run.
//
// Lifecycle:
//   1. Awake       its parts are set by the template (its own subtree); the column and pool are the
//                  in-game UI's (handles)
//   2. Update      the layers: the shield timer against the shield widget, the haze, tutorial and
//                  strip layers faded on real time towards customize mode, the column against the haze
//   3. OnDisable   its show-hide routines stop with the object (the groups keep their opacity)
// Every widget change restarts its group's show-hide routine: a widget stays visible while it keeps
// changing and fades showTime seconds after the last change.
#include <functional>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "game/data/offer_data.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Label;
class ParticleSystem;
class RectTransform;
class ScrollRect;
}  // namespace Engine
namespace Framework {
class Button;
class Effect;
class Items;
class Pool;
class ScrollRoller;
class Poolable;
}  // namespace Framework

namespace Velorin {

class AbilitiesAligner;
class Message;
class OfferItem;
class OrderedMessagesAdvanced;
class Param;
class Player;
class StopableMessage;
class Timer;

class RocketHUD : public Engine::Component {
public:
    // Raised by the offer strip with an offer's id.
    Engine::Event<int64_t> Try, Buy, Equip;

    // One widget: its fill, its button (jelly, click effect), its group and its sparkles.
    struct Widget {
        Engine::Image* fill = nullptr;
        Framework::Button* button = nullptr;
        Engine::CanvasGroup* cg = nullptr;
        Engine::ParticleSystem* ps = nullptr;
        Engine::RoutineHandle routine;
        float Value() const;       // the fill; 0 without one
        void SetValue(float v);  // clamped to 0..1
    };

    // --- template data (its own subtree) ---
    Engine::Color damageColor = Engine::Color(1, 0.25f, 0.3f, 1);
    Engine::Color healColor = Engine::Color(0.3f, 1, 0.45f, 1);
    Widget health, electro, fire, forsage, bullet, slowMotion;
    Engine::Image* healthDiffImage = nullptr;
    Timer* shieldTimer = nullptr;
    Engine::CanvasGroup* shieldTimerCg = nullptr;
    Engine::CanvasGroup* ultaCg = nullptr;      // all ultas
    Engine::CanvasGroup* tutorialCg = nullptr;  // the tutorial layer
    Engine::CanvasGroup* shopCg = nullptr;      // the offer strip's layer
    Engine::CanvasGroup* hazeCg = nullptr;      // dims the run in customize mode
    Engine::CanvasGroup* omaCg = nullptr;       // the message column
    Engine::CanvasGroup* sonarCg = nullptr;     // the edge arrows
    Engine::GameObject* tutorialGo = nullptr;
    Engine::GameObject* shopGo = nullptr;
    float alphaTime = 0.3f;          // default fade of show-hide, seconds
    float showTime = 2;              // default hold of show-hide, seconds
    float tutorialAlphaTime = 0.2f;  // real seconds of the layers' fades
    // --- found elsewhere ---
    Engine::Handle<Framework::Pool> pool;  // the messages' pool
    Engine::Handle<OrderedMessagesAdvanced> oma;
    Engine::Handle<Engine::CanvasGroup> globalOmaCg;
    // The bullets one shot costs (Core::GetBulletWasting); the bullets-added count divides by it.
    std::function<float()> bulletWasting;
    // The rocket's health fraction at which a hit leaves the health widget shown (fireDamageCoef).
    float fireDamageCoef = 0.3f;

    // --- state ---
    bool drift = false, forsageOn = false;
    float addedBullets = 0;
    int32_t addedBulletsIntPrev = 0;
    bool bulletUltaInProgress = false;
    int32_t damage = 0, heal = 0;
    float damagePrevCoef = 0, healPrevCoef = 0;
    bool showSlowMotionUlta = true;
    bool show = false, fromShopButton = false;
    int32_t boosterTutorialIndex = -1;  // the one booster the tutorial layer shows; -1: as the layer is

    // --- run events ---
    void Init(int32_t score, float health, float maxHealth, float shield, float shockWave, float forsage,
              float bullets, float slowMotion);
    // A "Plasma" message at every positive multiple of 20.
    void ChangeScore(int32_t delta, int32_t current, int32_t max);
    void ChangeHealth(float prev, float current, float max);
    void ChangeElectroUlta(float current, bool kit);
    void ChangeFireUlta(float current, bool kit);
    void ChangeForsageUlta(float current, bool pickedUp);
    void ChangeBulletUlta(float current);
    void ChangeSlowMotionUlta(float current);
    void ShowSlowMotionUlta();
    // Keeps all six widgets shown.
    void ShowUlta();
    void Drift(bool on);
    bool IsDrift() const { return drift; }
    void Forsage(bool on);
    void SpeedUpMessage(Engine::ParticleSystem* ps);
    void Shock();
    void CriticalDamage();
    void ShowShieldTimer(float seconds);
    void HideShieldTimer();
    // The widgets go for the rocket's death: routines stop, groups and the strip at 0, emitters cleared.
    void HideOnDeath();
    void Hide();
    // The haze's opacity: the in-game UI fades its own controls against it.
    float GetAlpha() const;
    void MsgToOma(Framework::Poolable* message, bool pinnedFirst);

    // --- customize mode ---
    void Show(bool on, bool fromShop);

    // --- the offer strip (shown in customize mode from the shop's button) ---
    Framework::Items* offersItems = nullptr;  // its own subtree: the cells ("OfferItem")
    Engine::ScrollRect* offersScrollRect = nullptr;
    Framework::ScrollRoller* offersScrollRoller = nullptr;
    Engine::Label* nameLabel = nullptr;
    Framework::Button* nameButton = nullptr;
    Framework::Button* buyButton = nullptr;
    Framework::Button* equipButton = nullptr;
    Engine::Label* priceLabel = nullptr;
    Framework::Button* tabButtons[2] = {nullptr, nullptr};  // rockets, trails
    std::vector<Param*> parameters;  // the rocket's multipliers compared as bars (its own subtree)
    AbilitiesAligner* abilitiesAligner = nullptr;  // lays them beside the ulta icons, when the scene has one
    Engine::GameObject* parametersGo = nullptr;
    Engine::Handle<Player> player;
    // The offers in force (the balance's list), asked at each fill.
    std::function<const std::vector<Data::OfferData>*()> offers;
    Engine::Vector2 normalizedPositions[2];
    int32_t selectedIndexes[2] = {0, 0};
    bool smoothWaveForSkins = true, smoothWaveForTrails = true;
    int32_t tab = -1;  // none while the strip is closed
    int32_t selected = -1;  // the selected cell of the tab

    // Remembers the other tab's place and selection, then fills the strip with the tab's offers.
    void SelectTab(int32_t index);
    void FillOffers(int32_t index);
    void UpdateBuyEquipButton();
    void SetName(const Data::OfferData& offer);
    // Each bar by its id takes the current offer's multiplier and the possible one's (when given), and
    // jumps there when flush.
    void SetParameters(const Data::OfferData* current, const Data::OfferData* possible, bool flush);
    // The multiplier of an id ("h", "s", "a", "t", "r", "b", "sw", "f", "sm", "sh"); 0 for any other.
    static float ParamValue(const Data::ParamsData& prms, const std::string& id);
    // To the first or last cell; at that end already, the strip bounces.
    void OnLeftButtonClick();
    void OnRightButtonClick();
    void OnBuyButtonClick();
    void OnEquipButtonClick();
    // The offers a tab lists: rockets (id above 20) on 0, trails (below 20) on 1, in the balance's order.
    static std::vector<Data::OfferData> TabOffers(const std::vector<Data::OfferData>& all, int32_t index);

    // --- the ulta ring ---
    struct AlignPortion {
        Engine::RectTransform* ultaRoot = nullptr;
        Engine::RectTransform* tutorialRoot = nullptr;
        Engine::Label* caption = nullptr;
        Engine::Label* text1 = nullptr;
    };
    std::vector<AlignPortion> alignPortions;
    float extrudedAngle = 50;  // degrees of the gap at the top
    float alignRadius1 = 100, alignRadius2 = 100, alignCaptionOffset = 20, alignTextOffset = -10;
    // The portions round the ring clockwise from the gap at the top; labels face outwards.
    void Align();

    // --- the boosters' tutorial ---
    // Only one booster's part of the tutorial layer (its ring, caption and text) shows, by its place in
    // alignPortions; an index outside them shows none.
    void ShowBoosterTutorial(int32_t index);
    // Every booster's part shows again (show) or none does; the index is forgotten.
    void ShowBoosterTutorial(bool show);

    // The effects on a cell after a buy ("Bought") or an equip ("Equiped"), from the messages' pool so that
    // they draw on this canvas; each returned when the strip opens or refills.
    Engine::Handle<Framework::Effect> equipedEffect, boughtEffect;

    // The live message of a kind that lives once (null when none); for the screen and for tests.
    Message* LiveMessage(const std::string& name) const;

protected:
    void Update() override;

private:
    // Takes a message of the family into the column; once: it is remembered until it goes back.
    Message* TakeMessage(const char* name, Engine::Handle<Message>* remember = nullptr,
                         std::function<void()> ended = {});
    // The remembered message, or a new one; fresh tells which.
    Message* TakeOnce(const char* name, Engine::Handle<Message>& remember, bool& fresh,
                      std::function<void()> ended = {});
    void ShowHide(Widget& w, float delay = 0, float forcedAlphaTime = 0, float forcedShowTime = 0,
                  std::function<void()> onGonnaHide = {});
    void KeepShown(Widget& w);
    Engine::Routine ShowHide_Routine(Engine::CanvasGroup* cg, float delay, float a, float h,
                                     std::function<void()> onGonnaHide);
    Engine::Routine KeepShown_Routine(Engine::CanvasGroup* cg);
    void ReturnAll(const char* name);
    void SetHealthFills(float bar, float strip);
    void BulletsAdded(float rise);
    void StepLayers();
    void StripOpened(bool open);
    void PrepareCell(OfferItem& cell);
    OfferItem* Cell(int32_t index) const;
    void RecomputeStages();
    void PutCellEffect(const char* name, Engine::Handle<Framework::Effect>& slot, int32_t index);
    void ReturnCellEffect(Engine::Handle<Framework::Effect>& slot);
    void ReturnCellEffects();
    void ShowBoosterParts(int32_t only, bool all);
    void Select(int32_t index);
    void RollTo(int32_t index, bool instantly = false);
    // The rocket the player wears, among the offers; null when none is.
    const Data::OfferData* WornRocket() const;
    static void Jelly(Widget& w);
    void ClickEffect(Widget& w);
    Engine::Routine Click_Routine(Engine::Handle<Framework::Button> button);
    static void PlayPs(Engine::ParticleSystem* ps);
    static void StopPs(Engine::ParticleSystem* ps, bool clear);

    Engine::Handle<Message> damageMessage_, healMessage_, shieldManeuver_, fireManeuver_, driftMessage_,
        speedUpMessage_, shockMessage_, forsageCharged_, bulletsAdded_, criticalDamage_;
    bool tutorialOn_ = false, stripOn_ = false;
    bool keepShownAfterHide_ = false;
    bool cellsHeard_ = false;  // the strip's list tells of each cell it prepares  // set by a show-hide's onGonnaHide: the group stays shown
};

}  // namespace Velorin
