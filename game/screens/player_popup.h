#pragma once
// The profile of any player, one's own or another's: the player's view, level, registration, last time
// online, totals, best result, views, gems, cups, owned skins and language, shown as bubbles one after the
// other. Another player's record is read through the player's online side, which counts the view; one's
// own comes from the database too once there is an account, else from the local record. One's own profile
// also leads to the nickname and detects the country again.
//
// Lifecycle:
//   1. InjectDependencies (first get)  the shared references and the sprite sets
//   2. OnGet                           development details only in development mode, cups "0", no skins;
//                                      listens to its gear's Closed
//   3. Init                            whose profile; the read starts, the record is filled in once the
//                                      popup is presented and the balance's playerDelay has passed
//   4. Closed                          back to the ratings or the daily awards when it came from there
//   5. OnReturn                        stops following the player; late answers are dropped
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/color.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "game/popup.h"

namespace Engine {
class GameObject;
class Image;
class Label;
}  // namespace Engine
namespace Framework {
class Button;
class Items;
class Sprites;
}  // namespace Framework
namespace Platform {
class Localization;
}

namespace Velorin {
namespace Data {
struct PlayerData;
}

class PlayerView;

class PlayerPopup : public Popup {
public:
    // --- template data: parts of the popup's own tree ---
    PlayerView* playerView = nullptr;
    // Shown in this order; among them "Record", "LastOnline", "OnlineStatus" and "Skins". A layout on
    // their parent is fitted again as each appears.
    std::vector<std::pair<std::string, Engine::GameObject*>> bubbleGos;
    // What only the database knows, shown only for a record read from there (with onlineGo).
    std::vector<std::string> onlineBubbles = {"Registered", "LastOnline", "Views"};
    float bubbleDelay = 0.08f;  // real seconds between two bubbles
    Engine::Label* registrationLabel = nullptr;
    Engine::Label* lastOnlineLabel = nullptr;
    Engine::Label* totalLabel = nullptr;
    Engine::Label* recordLabel = nullptr;
    Engine::Label* viewsLabel = nullptr;
    Engine::Label* gemsLabel = nullptr;
    Engine::Label* fpsLabel = nullptr;
    Engine::Label* versionLabel = nullptr;
    Engine::Label* goldLabel = nullptr;
    Engine::Label* silverLabel = nullptr;
    Engine::Label* bronzeLabel = nullptr;
    Engine::Label* levelLabel = nullptr;
    Engine::Image* levelUpFill = nullptr;
    Engine::Image* levelUpBack = nullptr;
    std::vector<Engine::Color> ranksColors;
    Engine::Image* languageImage = nullptr;
    Engine::Label* languageLabel = nullptr;
    Framework::Items* skinsItems = nullptr;
    Engine::GameObject* skinsBubbleFakeGo = nullptr;
    Engine::GameObject* infoGo = nullptr;    // everything the record fills in
    Engine::GameObject* onlineGo = nullptr;  // what only the database knows
    Engine::GameObject* scoreGo = nullptr;   // shown after a second of play
    Engine::GameObject* devGo = nullptr;     // development details
    Framework::Button* flagButton = nullptr;
    Framework::Button* nicknameButton = nullptr;
    Engine::GameObject* flagSpinnerGo = nullptr;
    Engine::Label* countryMessageLabel = nullptr;  // "FailedIdentifyCountry", for a while
    float countryMessageTime = 3;                  // real seconds
    // The signs of the read: waiting, and no answer within readTimeout real seconds (or a failed one).
    Engine::GameObject* readSpinnerGo = nullptr;
    Engine::GameObject* noConnectionGo = nullptr;
    float readTimeout = 5;

    Engine::Handle<Framework::Sprites> languages;

    // --- state ---
    bool myself = false;
    std::string playerId;
    bool fromRating = false;
    bool fromDailyAwards = false;
    double lastCountryRequestTimeStamp = std::numeric_limits<double>::lowest();  // real seconds

    // Gets "Player" from the world's "Popups" pool and shows that player's profile (an empty id: one's
    // own, before there is an account). Null when the pool or the popup is missing (said in the log).
    static PlayerPopup* ShowFor(Engine::World& world, const std::string& playerId, bool fromRating = false,
                                bool fromDailyAwards = false);

    void Init(const std::string& id, bool rating, bool dailyAwards);
    // Fills the popup in from a record; fromDatabase shows what only the database knows.
    void Fill(const Data::PlayerData& record, bool fromDatabase);
    void OnDetectCountryButtonClick();
    void OnNicknameButtonClick();
    // "1d 2h 3m" (units by the language); spans under a minute count as one. ago: "1d 2h ago".
    std::string LocalizeTimeSpan(double seconds, bool ago) const;
    static std::string LocalizeTimeSpan(const Platform::Localization* localization, double seconds, bool ago);

    void InjectDependencies() override;
    void OnGet() override;
    void OnReturn() override;

private:
    void HideAll();
    void FollowPlayer(bool on);
    void ShowBubbles(const Data::PlayerData& record, bool hasBest, bool fromDatabase);
    void FillSkins(const Data::PlayerData& record);
    void FillLanguage(const Data::PlayerData& record);
    void ShowCountryMessage();
    Engine::Routine Read_Routine(uint64_t serial);
    Engine::Routine Bubbles_Routine(std::vector<Engine::GameObject*> shown, std::shared_ptr<const Data::PlayerData> record);
    Engine::Routine Country_Routine(uint64_t serial);
    Engine::Routine CountryMessage_Routine();

    struct Answer;
    std::shared_ptr<Answer> answer_;  // of the read under way
    uint64_t readSerial_ = 0;
    uint64_t countrySerial_ = 0;
    Engine::RoutineHandle read_, bubbles_, country_, countryMessage_;
};

}  // namespace Velorin
