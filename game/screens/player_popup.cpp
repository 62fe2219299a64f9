/*
 * Shows one player's profile in a pooled popup. ShowFor gets the popup and calls Init, which
 * clears the view and either fills it from the record on the device or starts a read that
 * Read_Routine waits for. Both ways end in Fill, which writes the labels and lets ShowBubbles
 * reveal the bubbles one after another. Requests answer into shared blocks rather than into the
 * popup, and serial numbers raised by Init and OnReturn tell a resumed routine that its profile is
 * no longer the one shown.
 */
#include "game/screens/player_popup.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/fitable.h"
#include "framework/items.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "framework/sprites.h"
#include "game/app.h"
#include "game/data/balance_data.h"
#include "game/data/player_data.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "platform/analytics.h"
#include "game/screens/level_progress.h"
#include "game/screens/nickname_popup.h"
#include "game/screens/nickname_text.h"
#include "game/screens/player_view.h"
#include "game/screens/popups_pool.h"
#include "game/monetization/skin_item.h"
#include "game/online/board_texts.h"
#include "platform/device_clock.h"
#include "platform/localization.h"
#include "platform/web_request.h"

namespace Velorin {
namespace {

using Engine::Format;

void Show(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Lays the parent's list out again, with the child shown or hidden.
void Refit(Engine::GameObject* child) {
    Engine::Transform* parent = child ? child->transform().parent() : nullptr;
    if (auto* list = parent ? parent->gameObject().GetComponent<Framework::Fitable>() : nullptr) list->FitOnlyActive();
}

void SetText(Engine::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

std::string Lower(std::string text) {
    // The cast matters because tolower is undefined for negative values, which bytes above 127 can
    // be where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The first character of a text (UTF-8), or empty.
std::string FirstCharacter(const std::string& text) {
    if (text.empty()) return {};
    // Bytes of the form 10xxxxxx continue a character, so a two-byte letter such as "д" (D0 B4) is
    // taken whole.
    size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return text.substr(0, n);
}

// Seconds as "mm:ss.ff", minutes counted on past the hour.
std::string RunTime(double seconds) {
    // Written as a negation so that NaN becomes 0 too; the upper bound keeps the cast to an
    // integer in range.
    if (!(seconds >= 0)) seconds = 0;
    seconds = std::min(seconds, 5999999.99);
    // Whole hundredths are split from here on, cut rather than rounded: 3725.5 s is 372550, giving
    // 62 minutes, 5 seconds and 50, "62:05.50".
    int64_t hundredths = static_cast<int64_t>(seconds * 100);
    int64_t minutes = hundredths / 6000;
    int64_t secs = hundredths / 100 % 60;
    int64_t rest = hundredths % 100;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", static_cast<long long>(minutes), static_cast<long long>(secs),
                  static_cast<long long>(rest));
    return text;
}

// Each UTF-16 unit of the string is one offer id, so a string of the units 3 and 7 holds the ids 3
// and 7. Ids must fit in 16 bits, as the cast wraps larger ones.
bool Holds(const std::optional<std::u16string>& units, int32_t id) {
    return units && units->find(static_cast<char16_t>(id)) != std::u16string::npos;
}

}  // namespace

// Shared by the popup, the reading routine and the request's callback, so a late answer still has
// somewhere to go after the popup has moved on. The routine looks at the other fields once arrived
// is set.
struct PlayerPopup::Answer {
    bool arrived = false;
    bool ok = false;
    std::string error;
    Data::PlayerData record;
};

// An empty playerId asks for the record on this device. Null comes back when the pool or its popup
// cannot be had.
PlayerPopup* PlayerPopup::ShowFor(Engine::World& world, const std::string& playerId, bool fromRating,
                                  bool fromDailyAwards) {
    Framework::Pool* popups = PopupsPool(world, "PlayerPopup");
    PlayerPopup* popup = popups ? popups->Get<PlayerPopup>("Player") : nullptr;
    if (popup) popup->Init(playerId, fromRating, fromDailyAwards);
    return popup;
}

void PlayerPopup::InjectDependencies() {
    Popup::InjectDependencies();
    if (!director) return;
    if (playerView) playerView->TakeSets(*director);
    languages = director->Get<Framework::Sprites>("Languages");
}

void PlayerPopup::OnGet() {
    Popup::OnGet();
    App* app = world().FindObjectOfType<App>(true);
    Show(devGo, app && app->IsDevelopment());
    for (Engine::Label* cups : {goldLabel, silverLabel, bronzeLabel}) SetText(cups, "0");
    // A hidden list is filled afresh when its bubble shows.
    if (skinsItems && skinsItems->isActiveAndEnabled()) skinsItems->Wave(0, {}, {}, true);
    // The two flags are read when the gear closes, not here, so the values Init sets after the get
    // decide which popup comes back.
    Gear->Closed.Subscribe([this](Framework::PopupGear*, Framework::PopupGear::Result) {
        Framework::Pool* popups = pool.Get();
        if (!popups) return;
        if (fromRating) popups->Get("Rating");
        if (fromDailyAwards) popups->Get("DailyAwards");
    });
}

void PlayerPopup::OnReturn() {
    Popup::OnReturn();
    FollowPlayer(false);
    // Raised so that a routine resumed after the return finds its serial stale and leaves the
    // popup alone. A request still under way keeps its own reference to the answer dropped below.
    ++readSerial_;
    ++countrySerial_;
    answer_.reset();
}

void PlayerPopup::HideAll() {
    // Nothing of an earlier player (or white pictures of none) while the record is read.
    if (playerView) Show(&playerView->gameObject(), false);
    Show(infoGo, false);
    for (auto& [name, go] : bubbleGos) Show(go, false);
    // One refit, through the first bubble's parent, is enough for all bubbles as long as they
    // share that parent.
    if (!bubbleGos.empty()) Refit(bubbleGos.front().second);
    Show(skinsBubbleFakeGo, false);
    Show(flagSpinnerGo, false);
    Show(noConnectionGo, false);
    Show(readSpinnerGo, false);
    if (countryMessageLabel) Show(&countryMessageLabel->gameObject(), false);
}

void PlayerPopup::FollowPlayer(bool on) {
    Player* p = player.Get();
    if (!p) return;
    // Unsubscribing comes first in both cases: Init may run again on a popup that already follows
    // the player, and each change would then be handled twice.
    p->AvatarChanged.UnsubscribeOwner(this);
    p->CountryChanged.UnsubscribeOwner(this);
    p->NicknameChanged.UnsubscribeOwner(this);
    p->FacebookChanged.UnsubscribeOwner(this);
    // The handlers below use playerView without a test and rely on this one.
    if (!on || !playerView) return;
    p->AvatarChanged.Subscribe([this](const std::string& avatar) { playerView->SetAvatar(avatar); }, this);
    p->CountryChanged.Subscribe([this](const std::string& country) { playerView->SetCountry(country); }, this);
    p->NicknameChanged.Subscribe([this](const std::string& nickname) { playerView->SetNickname(nickname, true); }, this);
    p->FacebookChanged.Subscribe([this](const std::string& id) { playerView->SetFacebook(!id.empty()); }, this);
}

void PlayerPopup::Init(const std::string& id, bool rating, bool dailyAwards) {
    playerId = id;
    fromRating = rating;
    fromDailyAwards = dailyAwards;
    Player* p = player.Get();
    // A player without an account counts as having the id "", so an empty id is still the player's
    // own profile and the flag and nickname buttons stay usable.
    myself = p && id == p->Id.value_or("");
    FollowPlayer(myself);
    if (flagButton) flagButton->SetInteractable(myself);
    if (nicknameButton) nicknameButton->SetInteractable(myself);
    HideAll();
    // Everything begun for the previous profile is made stale and stopped before the new request
    // goes out, so that an old routine cannot fill the view of the new player.
    ++readSerial_;
    ++countrySerial_;
    StopRoutine(read_);
    StopRoutine(bubbles_);
    StopRoutine(country_);
    answer_.reset();
    if (id.empty()) {
        // No account yet: the record on this device is all there is.
        if (std::shared_ptr<Data::PlayerData> own = p ? p->GetData() : nullptr) Fill(*own, false);
        return;
    }
    Platform::LogEvent(world(), "ViewPlayer", {});
    // The callback captures this block and not the popup, which may be showing somebody else, or
    // nobody, when the answer arrives.
    auto answer = std::make_shared<Answer>();
    answer_ = answer;
    Show(readSpinnerGo, true);
    if (p) {
        p->ViewPlayer(id, [answer](const Platform::Answer<Data::PlayerData>& read) {
            answer->arrived = true;
            answer->ok = read.Succeeded();
            answer->error = read.IsCanceled() ? "cancelled" : read.error;
            if (answer->ok) answer->record = read.value;
        });
    } else {
        // Marked as arrived with ok left false, so the routine takes its ordinary failure path
        // instead of waiting for an answer that will not come.
        answer->arrived = true;
        answer->error = "there is no player";
    }
    read_ = StartRoutine(Read_Routine(readSerial_));
}

// Waits for three things at once: the answer, the end of the gear's opening and the minimum delay.
// With a delay of 0.5 s, an answer after 0.2 s and the popup presented after 0.3 s, the profile
// appears on the first frame at or past 0.5 s. Unscaled time is used, so the wait goes on while
// game time stands still.
Engine::Routine PlayerPopup::Read_Routine(uint64_t serial) {
    std::shared_ptr<Answer> answer = answer_;
    const double start = world().time().unscaledTime;
    const double minDelay = balanceData ? balanceData->playerDelay : 0;
    bool timedOut = false;
    for (;;) {
        double waited = world().time().unscaledTime - start;
        bool presented = Gear && Gear->CurrentStage == Framework::PopupGear::Stage::Presented;
        if (answer->arrived && presented && waited >= minDelay) break;
        // The timeout only shows the no-connection sign, once, and the loop goes on: a late answer
        // still fills the profile, and the sign is then hidden.
        if (!answer->arrived && !timedOut && waited >= readTimeout) {
            timedOut = true;
            Show(noConnectionGo, true);
        }
        co_await Engine::NextFrame{};
    }
    // Tested before anything is touched, since after a newer Init the spinner and the signs belong
    // to another read.
    if (serial != readSerial_) co_return;
    Show(readSpinnerGo, false);
    if (!answer->ok) {
        Engine::Log::Error("[PlayerPopup] The profile of " + Engine::Quoted(playerId) + " could not be read: " + answer->error);
        Show(noConnectionGo, true);
        co_return;
    }
    Show(noConnectionGo, false);
    Fill(answer->record, true);
}

void PlayerPopup::Fill(const Data::PlayerData& record, bool fromDatabase) {
    if (playerView) Show(&playerView->gameObject(), true);
    Show(infoGo, true);
    Show(onlineGo, fromDatabase);
    // The score block may itself be a bubble: it then shows with them.
    const bool scoreIsBubble =
        std::any_of(bubbleGos.begin(), bubbleGos.end(), [this](const auto& bubble) { return bubble.second == scoreGo; });
    if (!scoreIsBubble) Show(scoreGo, record.totalTime >= 1);

    // A record without cups leaves the zeros written by OnGet.
    if (record.dailyCups) {
        SetText(goldLabel, std::to_string(record.dailyCups->gold));
        SetText(silverLabel, std::to_string(record.dailyCups->silver));
        SetText(bronzeLabel, std::to_string(record.dailyCups->bronze));
    }
    SetText(gemsLabel, record.gems > 0 ? Format("{0} <sprite=\"Gem\" index=0>", record.gems) : "");
    // Not-a-number and infinity show as 0 and the rest is clamped before the cast, because casting
    // a value out of the integer's range is undefined. A rate of 59.6 shows as 60.
    SetText(fpsLabel, Format("FPS: {0}", std::isfinite(record.fps) ? static_cast<int64_t>(std::clamp(std::round(record.fps), -1e9, 1e9)) : 0));
    // The version is free text from the record, so it is cleaned and cut like a nickname before it
    // reaches the label.
    SetText(versionLabel, "v: " + NicknameText::ForDisplay(record.appVersion.value_or("")));

    LevelProgress progress = LevelProgressOf(balance.Get(), record.totalScore);
    if (playerView)
        playerView->Init(std::make_shared<const Data::PlayerData>(record), progress.level, progress.rank, myself);
    PaintLevelBar(progress, ranksColors, levelUpFill, levelUpBack);
    SetText(levelLabel, Format("<sprite=\"Plasma\" index=0>{0}/{1}", progress.intoLevel, progress.delta));

    // Another player's count already holds this view (the online side counted it).
    SetText(viewsLabel, Format("<sprite=\"Views\" index=0> {0}", std::max<int64_t>(record.profileViews, 0)));

    Platform::DeviceClock* clock = Platform::DeviceClock::Of(world());
    // The player's own clock, when set, goes before the world's, so that ages are measured by the
    // clock the player uses.
    if (Player* p = player.Get(); p && p->deviceClock) clock = p->deviceClock;
    // Without a clock now is 0 and the ages come out negative; LocalizeTimeSpan raises those to
    // one minute, as it does for a time stamp ahead of the clock.
    const int64_t now = clock ? clock->UtcNowMillis() : 0;
    auto since = [now](int64_t ms) { return static_cast<double>(now - ms) / 1000.0; };
    auto ago = [&](const std::string& caption, int64_t ms) {
        return ms > 0 ? caption + " " + LocalizeTimeSpan(since(ms), true) : std::string();
    };
    SetText(registrationLabel, ago(Translate(world(), "Registered"), record.registered));
    SetText(lastOnlineLabel, ago(Translate(world(), "LastOnline"), record.lastOnline));
    SetText(totalLabel, Format("{0} <sprite=\"Plasma\" index=0>{1} <sprite=\"Time\" index=0>{2}", Translate(world(), "Total"),
                               record.totalScore, LocalizeTimeSpan(record.totalTime, false)));

    // The record label and the "Record" bubble both depend on this one entry, so hasBest is passed
    // on to ShowBubbles.
    auto best = record.completedMissions.find(Player::kMissionKey);
    const bool hasBest = best != record.completedMissions.end();
    SetText(recordLabel, hasBest ? Format("<color=#ffff00>{0}</color> <sprite=\"Plasma\" index=0>{1} <sprite=\"Time\" index=0>{2}",
                                          Translate(world(), "Record"), best->second.score, RunTime(best->second.time))
                                 : "");
    FillLanguage(record);
    ShowBubbles(record, hasBest, fromDatabase);
}

void PlayerPopup::FillLanguage(const Data::PlayerData& record) {
    Platform::Localization* localization = Platform::Localization::Of(world());
    std::string language = record.language.value_or("");
    // One or two characters are taken as a language code and turned into a name; anything longer
    // is taken as the name already. The name then serves as sprite key and as the end of the
    // translation term.
    if (language.size() <= 2 && localization) language = localization->LanguageName(language);
    const bool known = !language.empty();
    if (languageImage) {
        Framework::Sprites* set = languages.Get();
        languageImage->sprite = known && set ? set->Get(language) : nullptr;
        Show(&languageImage->gameObject(), known && languageImage->sprite);
    }
    if (languageLabel) {
        const std::string term = "Languages/" + language;
        // A name without a term is shown as the record has it, cleaned first because it did not
        // come from the translations.
        languageLabel->SetText(!known ? "" : localization && localization->HasTerm(term) ? localization->Translate(term)
                                                                                     : NicknameText::ForDisplay(language));
    }
}

// Picks the bubbles that have something to say, in the order of bubbleGos, which is also the order
// they appear in. The name decides the rule, except for the score block, which is known by its
// object.
void PlayerPopup::ShowBubbles(const Data::PlayerData& record, bool hasBest, bool fromDatabase) {
    std::vector<Engine::GameObject*> shown;
    for (auto& [name, go] : bubbleGos) {
        if (!go) continue;
        if (!fromDatabase && std::find(onlineBubbles.begin(), onlineBubbles.end(), name) != onlineBubbles.end()) continue;
        if (go == scoreGo && record.totalTime < 1) continue;
        if (name == "Record" && !hasBest) continue;
        // Together with the next test this swaps two bubbles: a lastOnline of 0 leaves
        // "OnlineStatus", a positive one leaves "LastOnline".
        if (name == "LastOnline" && record.lastOnline == 0) continue;
        if (name == "OnlineStatus" && record.lastOnline > 0) continue;
        shown.push_back(go);
    }
    StopRoutine(bubbles_);
    // The routine runs on after the caller's record may be gone, so it gets a copy of its own.
    bubbles_ = StartRoutine(Bubbles_Routine(std::move(shown), std::make_shared<const Data::PlayerData>(record)));
}

Engine::Routine PlayerPopup::Bubbles_Routine(std::vector<Engine::GameObject*> shown,
                                             std::shared_ptr<const Data::PlayerData> record) {
    for (Engine::GameObject* go : shown) {
        go->SetActive(true);
        Refit(go);
        if (auto* button = go->GetComponent<Framework::Button>()) button->Jellify(1);
        // The skins are filled only now, after SetActive, because FillSkins gives up on a list
        // that is not active.
        for (auto& [name, bubble] : bubbleGos)
            if (bubble == go && name == "Skins") FillSkins(*record);
        co_await Engine::RealSeconds{bubbleDelay};
    }
}

void PlayerPopup::FillSkins(const Data::PlayerData& record) {
    if (!skinsItems || !balanceData || !skinsItems->isActiveAndEnabled()) return;
    std::vector<int32_t> owned;
    for (const Data::OfferData& offer : balanceData->offers)
        if (Holds(record.bought, offer.id)) owned.push_back(offer.id);
    // Stands in for the list when no offer is owned; the wave below then has a count of 0.
    Show(skinsBubbleFakeGo, owned.empty());
    Engine::Handle<Framework::Sprites> offers = playerView ? playerView->offers : Engine::Handle<Framework::Sprites>();
    // The items wave in over frames: what they show goes with them.
    skinsItems->Wave(static_cast<int>(owned.size()),
                     [owned, equiped = record.equiped, set = offers](int i, Framework::Poolable* item) {
                         auto* skin = dynamic_cast<SkinItem*>(item);
                         if (!skin) return;
                         std::string name = std::to_string(owned[i]);
                         skin->Init(i, set ? set->Get(name) : nullptr, Holds(equiped, owned[i]));
                     });
}

std::string PlayerPopup::LocalizeTimeSpan(double seconds, bool ago) const {
    return LocalizeTimeSpan(Platform::Localization::Of(world()), seconds, ago);
}

// Splits a span into days, hours, minutes and seconds and leaves out the zero parts: 93784 s
// becomes counts of 1, 2, 3 and 4, while 3600 s is just one hour. Without a localization the terms
// themselves serve as text.
std::string PlayerPopup::LocalizeTimeSpan(const Platform::Localization* localization, double seconds, bool ago) {
    auto text = [localization](const std::string& term) { return localization ? localization->Translate(term) : term; };
    // The negated test also catches NaN, and the cap on the next line keeps the cast in range.
    if (!(seconds >= 60)) seconds = 60;  // a span under a minute (or none at all) reads as one minute
    seconds = std::min(seconds, 1e15);
    const int64_t total = static_cast<int64_t>(seconds);
    const std::pair<int64_t, const char*> parts[] = {{total / 86400, "TimeSpan_Days"},
                                                     {total / 3600 % 24, "TimeSpan_Hours"},
                                                     {total / 60 % 60, "TimeSpan_Minutes"},
                                                     {total % 60, "TimeSpan_Seconds"}};
    std::string out;
    for (auto [count, term] : parts) {
        if (count <= 0) continue;
        // A language may give its own unit signs; else the unit's first letter.
        const std::string shortTerm = std::string(term) + "Short";
        std::string unit = localization && localization->HasTerm(shortTerm) ? localization->Translate(shortTerm)
                                                                             : FirstCharacter(Lower(text(term)));
        out += Format(" {0}{1}", count, unit);
    }
    // Each part was added with a blank before it, so the first one is cut off here.
    size_t first = out.find_first_not_of(' ');
    out = first == std::string::npos ? std::string() : out.substr(first);
    // The translated phrase is a pattern that takes the span as {0}. It is lowered before the span
    // goes in, so a language's own unit signs keep their case.
    return ago ? Format(Lower(text("TimeSpan_Ago")), out) : out;
}

void PlayerPopup::OnNicknameButtonClick() {
    if (myself) NicknamePopup::Show(world(), true);
}

void PlayerPopup::OnDetectCountryButtonClick() {
    if (!myself) return;
    StopRoutine(country_);
    // A second tap replaces the routine under way, and the new serial makes the earlier one stale.
    country_ = StartRoutine(Country_Routine(++countrySerial_));
}

Engine::Routine PlayerPopup::Country_Routine(uint64_t serial) {
    Player* p = player.Get();
    if (!p) co_return;
    Show(flagSpinnerGo, true);
    // Requests keep at least ipMinDelay between them: with the last at 100 s, a delay of 10 and
    // the time now 104, this one waits 6 s. The spinner already turns during the wait.
    double wait = lastCountryRequestTimeStamp + p->ipMinDelay - world().time().unscaledTime;
    if (wait > 0) {
        Engine::Log::Info(Format("[PlayerPopup] Country request delay: {0}", wait));
        co_await Engine::RealSeconds{static_cast<float>(wait)};
    }
    // Stamped before the request is sent, so a failed one counts towards the delay as well.
    lastCountryRequestTimeStamp = world().time().unscaledTime;
    // Held by the callback too, so an answer that comes after this routine was stopped still has a
    // place to be written.
    auto answer = std::make_shared<std::optional<Platform::Answer<std::string>>>();
    if (p->webRequest) {
        p->webRequest->Get(p->ipUrl, [answer](const Platform::Answer<std::string>& a) { *answer = a; });
    } else {
        *answer = Platform::Answer<std::string>::Fault("no web requests");
    }
    co_await Engine::Until{[answer] { return answer->has_value(); }};
    // A stale routine leaves without hiding the spinner, which may by now belong to a newer
    // request. The player is tested again because it may have gone during the wait.
    if (serial != countrySerial_ || !player) co_return;
    Show(flagSpinnerGo, false);
    std::string code;
    // An answer that is no object, lacks the member or holds something other than a string leaves
    // the code empty, and so ends in the same message as a failed request.
    if ((*answer)->Succeeded()) {
        nlohmann::json body = Engine::ParseJson((*answer)->value);
        if (body.is_object())
            if (auto it = body.find(p->ipMemberName); it != body.end() && it->is_string())
                code = Player::ToCountryCode(it->get<std::string>());
    }
    if (code.empty()) {
        Engine::Log::Warning("[PlayerPopup] Country request failed: " +
                             ((*answer)->Succeeded() ? "no country in the answer" : (*answer)->error));
        ShowCountryMessage();
        co_return;
    }
    Engine::Log::Info("[PlayerPopup] Country request succeeded: " + code);
    p->SetCountry(code);
    p->SaveCache();
}

void PlayerPopup::ShowCountryMessage() {
    if (!countryMessageLabel) return;
    countryMessageLabel->SetText(Translate(world(), "FailedIdentifyCountry"));
    // A repeated failure starts the display time afresh; otherwise the earlier routine would hide
    // the new message too soon.
    StopRoutine(countryMessage_);
    countryMessage_ = StartRoutine(CountryMessage_Routine());
}

// Relies on ShowCountryMessage having found the label, and so does not test it.
Engine::Routine PlayerPopup::CountryMessage_Routine() {
    Show(&countryMessageLabel->gameObject(), true);
    co_await Engine::RealSeconds{countryMessageTime};
    Show(&countryMessageLabel->gameObject(), false);
}

}  // namespace Velorin
