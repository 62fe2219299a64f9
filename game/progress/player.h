#pragma once
// The owner of the player's progress: creates or restores the player record at start-up through the
// profile's cache, keeps the lives, the gems, the best result, the owned and equipped offers, the
// nickname, avatar, country and language, announces every change through events and keeps the online
// copy of the record and the ratings up to date. Lives in the director's "System" scene under the name
// "Player".
//
// Lifecycle:
//   1. OnInitiated (or Awake outside a director)  Create: services, country list, the cache "Main", the
//                          account state, then the record restored, downloaded or created
//   2. InjectDependencies  the "Balance"
//   3. OnEnabledInStage    the language and avatar re-applied
//   4. OnDestroy           unsubscribes; answers still under way find the player gone and do nothing
// Setters change the record and upload it; none saves the file: the callers do (SaveCache).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"
#include "framework/director.h"
#include "game/data/analytics_data.h"
#include "game/data/player_data.h"
#include "game/progress/player_cache.h"
#include "platform/cloud/answer.h"
#include "platform/cloud/database.h"

class Build;
namespace Engine {
class Random;
}
namespace Platform {
class Auth;
class DeviceClock;
class Functions;
class WebRequest;
}  // namespace Platform

namespace Velorin {
namespace Data {
struct BalanceData;
}

class App;
class Balance;

class Player : public Framework::Director::Notified {
public:
    // Local wall-clock moments: microseconds since 1970-01-01 00:00 of the device's clock face.
    using LocalMicros = int64_t;
    using RatingCompleted = std::function<void(int32_t prevPlace, int32_t thisRunPlace, int32_t newPlace)>;
    using RatingFaulted = std::function<void()>;
    // One run as a rating receives it: "pid", "s", "t", "sid".
    struct RatingEntry {
        std::string pid;
        int64_t score = 0;
        double time = 0;
        int32_t skinId = 0;
    };
    // The answer of "pushPlayer": 0-based positions on the board.
    struct PushResult {
        int32_t prevIndex = 0;
        int32_t notSoGoodResultIndex = 0;
        int32_t newIndex = 0;
    };

    static constexpr const char* EmptyNickname = "Unknown";
    // The analytics generation: the database folder of the statistics and the suffix of their profile fields.
    static constexpr const char* kAnalytics = "58";
    static constexpr const char* kMissionKey = "m1";
    static constexpr int32_t kAvatarCount = 20;
    // Far more than the country list needs; a larger asset is refused unread.
    static constexpr size_t kMaxCountriesBytes = 1 << 20;

    // --- editor settings ---
    std::string countriesXmlAsset = "countries.xml";  // resource path of the country list
    std::string ipUrl;                                // the country look-up service; empty: the device's own
    std::string ipMemberName = "country";             // the answer's member holding the two-letter code
    float ipMinDelay = 5;                             // seconds; read by the profile popup

    // --- services (set before creation to replace the application's; they outlive the player) ---
    Platform::DeviceClock* deviceClock = nullptr;
    Platform::WebRequest* webRequest = nullptr;
    Engine::Random* random = nullptr;
    // The device's two-letter region; none: the application's, else the locale's.
    std::optional<std::string> deviceRegion;
    Engine::Handle<Balance> balance;

    // --- events (fired after the record has changed) ---
    Engine::Event<int64_t> Equiped;
    Engine::Event<int64_t> Bought;
    Engine::Event<const std::string&> AvatarChanged;
    Engine::Event<const std::string&> CountryChanged;
    Engine::Event<const std::string&> NicknameChanged;
    Engine::Event<const std::string&> FacebookChanged;
    Engine::Event<int64_t> GemsChanged;
    Engine::Event<bool> RemoveAdsChanged;
    Engine::Event<int64_t> EnergyRefillMomentChanged;
    Engine::Event<const std::map<std::string, Data::ResultData>&> CompletedMissionsChanged;
    // DeletePlayer could not delete the player (the game goes on); passes why.
    Engine::Event<const std::string&> DeletePlayerFailed;

    // --- state ---
    std::unique_ptr<PlayerCache> cache;
    std::shared_ptr<PlayerProfile> profile;
    // When all lives are back; the minimum (lives full) at every launch.
    LocalMicros lifesRefillMoment = INT64_MIN;
    bool adsRemoved = false;
    bool saleBought = false;
    std::optional<std::string> Id;  // the signed-in account
    std::vector<std::string> alpha2s;
    Engine::Handle<Build> build;
    Platform::DatabaseReference db;
    Platform::DatabaseReference playerDbRef;  // players/{Id}; empty while nobody is signed in
    bool needDownloadPlayerFromDatabase = false;
    std::optional<RatingEntry> globalLeader, localLeader, dailyLeader;
    bool pushRecordGlobal = false;
    bool pushRecordLocal = false;
    RatingCompleted onGlobalRatingCompleted, onLocalRatingCompleted, onDailyRatingCompleted;
    RatingFaulted onGlobalRatingFaulted, onLocalRatingFaulted, onDailyRatingFaulted;

    static bool HasNickname(std::string_view nickname) { return !nickname.empty() && nickname != EmptyNickname; }

    // --- record access ---
    std::shared_ptr<Data::PlayerData> GetData() const;
    PlayerCache* GetCache() const { return cache.get(); }
    void SaveCache() const;
    void ClearCache() const;

    // --- lives (on the device's local clock) ---
    int32_t GetLifesCount() const;
    // Lives when full (the balance's lifes.max; 0 without a balance).
    int32_t GetLifesMax() const;
    // Seconds until the next life is back; 0 when full.
    double GetCooldownTimeSpan() const;
    // The current refill's progress, 0..1.
    float GetCooldownTimeProgress() const;
    void SpendLife();
    void RefillLifes();
    LocalMicros GetLifesRefillMoment() const { return lifesRefillMoment; }
    LocalMicros GetCurrentServerTime() const;

    // --- gems and score ---
    void AddGems(int64_t count);
    void AddScore(int64_t score, double time);
    // The end of a run: records the best result, saves, and pushes the run to the three ratings when
    // compete is set (the record's own flag).
    void CompleteMission(int64_t score, double time, std::function<void()> onMissionBetterResult, bool compete,
                         RatingCompleted onGlobalCompleted, RatingCompleted onLocalCompleted,
                         RatingCompleted onDailyCompleted, RatingFaulted onGlobalFaulted,
                         RatingFaulted onLocalFaulted, RatingFaulted onDailyFaulted);
    bool IsFirstMissionCompleted() const { return true; }
    // The best result, or null before the first finished run.
    const Data::ResultData* BestResult() const;

    // --- offers: ids below 20 are trails, above 20 skins (1..65535) ---
    void Buy(int32_t offerId, int32_t price);
    void Equip(int32_t offerId);
    bool IsBought(int32_t offerId) const;
    bool IsEquiped(int32_t offerId) const;
    int32_t GetSkinId() const;   // -1 when none
    int32_t GetTrailId() const;  // -1 when none
    void FillEmptyOfferIds();

    // --- profile ---
    void SetNickname(const std::string& nickname);
    void SetAvatar(const std::string& avatar);
    void SetCountry(const std::string& country);
    void SetLanguage(const std::string& lang);
    void SetFacebookUserId(const std::string& userId, const std::string& token);
    void CreateNewPlayer();
    void CreateNickname(int32_t avatarId);
    void NicknameBackwardCompatibility();
    // The service's answer, else the device region, else "International".
    void DetectCountry(std::function<void(const std::string&)> onComplete);
    // Two letters of a look-up's answer, upper-cased; empty for anything else.
    static std::string ToCountryCode(const std::string& text);
    // One code of the country list, drawn uniformly; empty when the list is.
    std::string GetRandomAlpha2CountryCode();
    // Reads the country list asset into alpha2s (emptied first); false with an error line when unusable.
    bool ParseRegionsAndCountries();

    void Grant(int32_t day);

    // --- flags (in memory only) ---
    void RemoveAds(bool removed);
    bool IsAdsRemoved() const;
    void SaleBought(bool bought) { saleBought = bought; }
    bool IsSaleBought() const { return saleBought; }

    // --- online ---
    // A partial update of players/{Id} with ComputePlayerValue(), once the player has finished a run.
    void UploadProfile();
    // Key -> JSON text of the update.
    std::map<std::string, std::string> ComputePlayerValue() const;
    void CompeteInRatings();
    void PushAll();
    void PushPlayer();
    void PushGlobal(std::optional<RatingEntry> entry, RatingCompleted onCompleted, RatingFaulted onFaulted);
    void PushLocal(std::optional<RatingEntry> entry, RatingCompleted onCompleted, RatingFaulted onFaulted);
    void PushDaily(std::optional<RatingEntry> entry, RatingCompleted onCompleted, RatingFaulted onFaulted);
    void RepushGlobal();
    void RepushLocal();
    void RepushDaily();
    void MarkAsPushedGlobal(bool pushed);
    void MarkAsPushedLocal(bool pushed);
    void MarkAsPushedDaily(bool pushed);
    void AuthStateChanged();
    // Deletes the player online ("deletePlayer"), then the account and the local file, and quits.
    void DeletePlayer();
    // Starts the game again as on a new device: the profile file goes, the account is signed out.
    void SignOut();
    void Reload();
    // A player's record from players/{playerId}; Faulted when it cannot be read, is missing or is no
    // record (fewer than two keys, or not a PlayerData).
    void ReadPlayerRecord(const std::string& playerId, std::function<void(const Platform::Answer<Data::PlayerData>&)> done);
    // The profile popup's read: the record, and for another player's one view more counted in its "pv"
    // (the answer shows the count with that view).
    void ViewPlayer(const std::string& playerId, std::function<void(const Platform::Answer<Data::PlayerData>&)> done);
    // One more view of another player's profile, by a transaction on its "pv".
    void AddProfileView(const std::string& playerId);

    // --- statistics (nothing in development mode) ---
    // Counts this launch of a player who was new when the generation began (and saves the profile).
    void CalcRetention();
    void AddSelfRetention();
    // The measured frame rate into its bucket of ten.
    void CalcFpsSpread(float fps);
    void MemFps(int32_t fps);
    bool CalcAnalytics() const;
    // The statistics read when the controller was enabled; null until (and unless) they arrived.
    std::shared_ptr<const Data::AnalyticsData> GetAnalytics() const { return analytics_; }
    // Losing the focus notes the time; regaining it after more than an hour counts a launch.
    void OnApplicationFocus(bool focused);
    static constexpr int64_t kRelaunchAfterMs = 3600 * 1000;
    // The analytics event of an action, to the world's analytics service (else to the log).
    void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters) const;

    void InjectDependencies() override;
    void OnEnabledInStage() override;

protected:
    void OnInitiated() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Create();
    void TakeServices();
    void Restore();
    void DownloadPlayer();
    // The "pushPlayer" call with the request's JSON object (board, entry, fair index), the record's country
    // and nickname added.
    void CallPushPlayer(const std::string& board, const std::optional<RatingEntry>& entry,
                        RatingCompleted onCompleted, RatingFaulted onFaulted);
    // A push whose success confirms the stored best on that board when pushRecord says the entry is it.
    void PushConfirmed(const std::string& board, const std::optional<RatingEntry>& entry, RatingCompleted onCompleted,
                       RatingFaulted onFaulted, bool Player::*pushRecord, bool Data::ResultData::*pushed);
    void SendUpdate(std::function<void()> onFinished = {});
    void MarkAsPushed(bool Data::ResultData::*flag, bool pushed);
    Balance* TheBalance() const;
    const Data::BalanceData* BalanceTree() const;
    std::string Region() const;
    void ReadAnalytics();
    // A counter's transaction: absent becomes 1, a count one more; anything that is not a count starts at 1.
    static std::optional<std::string> CountOneMore(const std::string& current);
    std::string Translate(const std::string& term) const;
    // A callback that runs only while this player lives.
    template <class F>
    auto Guarded(F f) {
        return [alive = std::weak_ptr<bool>(alive_), f = std::move(f)](auto&&... args) mutable {
            if (alive.lock()) f(std::forward<decltype(args)>(args)...);
        };
    }

    bool created_ = false;
    Engine::Handle<App> app_;
    Platform::Auth* auth_ = nullptr;
    Platform::Functions* functions_ = nullptr;
    std::shared_ptr<Platform::DeviceClock> ownClock_;
    std::shared_ptr<Platform::WebRequest> ownWebRequest_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<const Data::AnalyticsData> analytics_;
    bool focused_ = true;
    int64_t wasUnfocused = 0;  // UTC ms of the last loss of focus
};

}  // namespace Velorin
