// Start-up, record access, the profile's setters and the flags.
#include "game/progress/player.h"

#include <cassert>
#include <charconv>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "framework/build.h"
#include "game/app.h"
#include "game/progress/balance.h"
#include "platform/analytics.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/cloud_app.h"
#include "platform/device.h"
#include "platform/device_clock.h"
#include "platform/device_region.h"
#include "platform/localization.h"
#include "platform/web_request.h"

namespace Velorin {

// The director creates its loadables inactive and calls OnInitiated before their creation hooks run, so
// the record exists when others take it at injection; Awake covers a Player made outside the director.
void Player::OnInitiated() { Create(); }
// Whichever of the two hooks comes second finds the work done, because Create returns early once
// created_ is set.
void Player::Awake() { Create(); }

// Runs once per player. The steps build on each other: TakeServices comes before the clock is
// read, the cache before anything touches profile, and Restore last because it chooses its path by
// profile and Id.
void Player::Create() {
    if (created_) return;
    created_ = true;

    build = director && director->build ? director->build : Engine::Handle<Build>(world().FindObjectOfType<Build>(true));
    app_ = world().FindObjectOfType<App>(true);
    if (ipUrl.empty() && build) ipUrl = build->countryLookupUrl;
    TakeServices();
    // The time away counts from creation until a first loss of focus is noted; left at 0, it would
    // be measured from 1970 and exceed the hour at once.
    wasUnfocused = deviceClock->UtcNowMillis();
    ParseRegionsAndCountries();

    std::string error;
    std::optional<Crypto> crypto = build ? Crypto::FromBuild(*build, error) : std::nullopt;
    if (!crypto)
        Engine::Log::Error("[Player] The profile cannot be enciphered: " +
                           (build ? error : std::string("there are no build settings")));
    cache = std::make_unique<PlayerCache>("Main", crypto.value_or(Crypto{}));
    profile = cache->Get();

    // The owner passed here is the key by which OnDestroy removes the subscription again.
    if (auth_) auth_->StateChanged.Subscribe(Guarded([this] { AuthStateChanged(); }), this);
    // The account may be known already: take it as a state report of its own.
    AuthStateChanged();
    Restore();
}

// Region, clock, web request and random are filled only where nothing was set beforehand, while
// the database, account and functions are taken from the cloud app every time and stay empty
// without one.
void Player::TakeServices() {
    Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    db = Platform::DatabaseReference(cloud ? cloud->database : nullptr, "");
    auth_ = cloud ? cloud->auth : nullptr;
    functions_ = cloud ? cloud->functions : nullptr;

    Platform::Device* device = Platform::Device::Of(world());
    // From here on deviceRegion holds a value, possibly an empty string; the fallback web request
    // below dereferences it, so the region must be settled first.
    if (!deviceRegion) deviceRegion = device && device->region ? *device->region : Platform::DeviceRegion();
    if (!deviceClock) deviceClock = Platform::DeviceClock::Of(world());
    if (!deviceClock) {
        // deviceClock is a plain pointer, so ownClock_ keeps the fallback alive for as long as the
        // player.
        ownClock_ = std::make_shared<Platform::SystemDeviceClock>();
        deviceClock = ownClock_.get();
    }
    if (!webRequest && device) webRequest = device->webRequest;
    if (!webRequest) {
        ownWebRequest_ = std::make_shared<Platform::LocaleWebRequest>(world().mainThread(), *deviceRegion);
        webRequest = ownWebRequest_.get();
    }
    if (!random) random = &world().random();
}

// A record in the cache wins, even for a signed-in account. Without one, an account with a
// database has its record downloaded, and only a player with neither is created anew.
void Player::Restore() {
    if (profile->playerData) {
        Engine::Log::Info("[Player] Restored " + Engine::Quoted(profile->playerData->nickname.value_or("")));
        NicknameBackwardCompatibility();
        // The country is looked up again at each restore. This callback sets it without saving,
        // unlike the one in CreateNewPlayer.
        DetectCountry(Guarded([this](const std::string& country) { SetCountry(country); }));
        return;
    }
    if (Id && db) {
        DownloadPlayer();
        return;
    }
    CreateNewPlayer();
    // CreateNickname has already saved, but before FillEmptyOfferIds ran; this save takes in what
    // that call changed.
    SaveCache();
}

void Player::OnDestroy() {
    *alive_ = false;
    // At shutdown the services may go before the world; only an account service still installed is told.
    Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    // auth_ is compared with the installed service before it is used, since it would dangle if
    // that service had been destroyed first.
    if (auth_ && cloud && cloud->auth == auth_) auth_->StateChanged.UnsubscribeOwner(this);
}

// A balance set beforehand is kept. A missing one is logged but stops nothing, as TheBalance asks
// the director again on each call.
void Player::InjectDependencies() {
    if (!balance && director) balance = director->Get<Balance>("Balance");
    if (!balance) Engine::Log::Error("[Player] No \"Balance\": lives and ratings go without tuning");
}

void Player::OnEnabledInStage() {
    if (Platform::Localization* localization = Platform::Localization::Of(world()))
        SetLanguage(localization->CurrentLanguageCode());
    // Going through the setter also uploads and fires AvatarChanged, so listeners get the restored
    // avatar. A record without an avatar gets an empty string instead of none.
    if (GetData()) SetAvatar(GetData()->avatar.value_or(""));
    CalcRetention();
    ReadAnalytics();
}

Balance* Player::TheBalance() const {
    if (Balance* b = balance.Get()) return b;
    return director ? director->Get<Balance>("Balance") : nullptr;
}

// The pointer is borrowed from the Balance and null without one, so callers check it and do not
// keep it.
const Data::BalanceData* Player::BalanceTree() const {
    Balance* b = TheBalance();
    return b ? b->GetData().get() : nullptr;
}

void Player::LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters) const {
    Platform::LogEvent(world(), name, parameters);
}

std::string Player::Region() const { return deviceRegion.value_or(""); }

// Without a localization service the term itself comes back, so a nickname would then start with
// its key, such as "Nicknames/Nick_7".
std::string Player::Translate(const std::string& term) const {
    Platform::Localization* localization = Platform::Localization::Of(world());
    return localization ? localization->Translate(term) : term;
}

// --- record access ---

std::shared_ptr<Data::PlayerData> Player::GetData() const { return profile ? profile->playerData : nullptr; }

void Player::SaveCache() const {
    if (cache) cache->Save();
}

void Player::ClearCache() const {
    if (cache) cache->Clear();
}

// --- new players and nicknames ---

void Player::CreateNewPlayer() {
    assert(profile && "the cache holds a profile");
    // The upper end is exclusive, which gives avatars 1 to 20.
    int32_t avatar = random->Range(1, kAvatarCount + 1);
    auto data = std::make_shared<Data::PlayerData>();
    data->avatar = std::to_string(avatar);
    std::string region = Region();
    // A provisional country, so the record has one before the look-up answers.
    data->country = region.empty() ? "International" : region;
    data->compete = true;
    data->dailyCups = Data::DailyCupsData{};
    // Kept from the start, so every upload sends the same moment of registration.
    data->registered = deviceClock->UtcNowMillis();
    // The record must be in the profile before CreateNickname, which reaches it through GetData
    // and asserts that it is there.
    profile->playerData = data;
    CreateNickname(avatar);
    DetectCountry(Guarded([this](const std::string& country) {
        SetCountry(country);
        SaveCache();
    }));
    FillEmptyOfferIds();
    Engine::Log::Info("[Player] New player " + Engine::Quoted(data->nickname.value_or("")));
}

// Joins the translated base name of the avatar and three digits from 1 to 9. Avatar 7 with the
// draws 4, 8 and 2 gives the text of "Nicknames/Nick_7" followed by "482". Any earlier nickname is
// replaced.
void Player::CreateNickname(int32_t avatarId) {
    auto data = GetData();
    assert(data && "a nickname is made for a record");
    std::string nickname = Translate(Engine::Format("Nicknames/Nick_{0}", avatarId));
    for (int i = 0; i < 3; ++i) nickname += static_cast<char>('0' + random->Range(1, 10));
    data->nickname = nickname;
    data->compete = true;
    profile->nicknameAutoGenerated = true;
    SaveCache();
}

// Replaces an empty or "Unknown" nickname by a generated one and keeps any other. Both paths set
// compete to true, whatever the record held, and save.
void Player::NicknameBackwardCompatibility() {
    auto data = GetData();
    if (!data) return;
    if (!HasNickname(data->nickname.value_or(""))) {
        const std::string avatar = data->avatar.value_or("");
        int32_t number = 0;
        // from_chars stops at the first character that is no digit, so the check of end below is
        // what turns "12x" into 1 instead of 12.
        auto [end, ec] = std::from_chars(avatar.data(), avatar.data() + avatar.size(), number);
        // A record without a usable avatar number gets the first base name.
        if (ec != std::errc() || end != avatar.data() + avatar.size() || number < 1 || number > kAvatarCount)
            number = 1;
        CreateNickname(number);
        return;
    }
    data->compete = true;
    SaveCache();
}

// --- profile setters ---

void Player::SetNickname(const std::string& nickname) {
    auto data = GetData();
    if (!data) return;
    data->nickname = nickname;
    UploadProfile();
    NicknameChanged.Invoke(nickname);
    // The account's display name follows the record only while someone is signed in.
    if (auth_ && Id) auth_->UpdateDisplayName(nickname, {});
}

void Player::SetAvatar(const std::string& avatar) {
    auto data = GetData();
    if (!data) return;
    data->avatar = avatar;
    UploadProfile();
    AvatarChanged.Invoke(avatar);
}

void Player::SetCountry(const std::string& country) {
    auto data = GetData();
    if (!data) return;
    data->country = country;
    UploadProfile();
    CountryChanged.Invoke(country);
}

// Unlike the nickname, avatar and country, the language has no event; code that needs the change
// must learn of it elsewhere.
void Player::SetLanguage(const std::string& lang) {
    auto data = GetData();
    if (!data) return;
    data->language = lang;
    UploadProfile();
}

void Player::SetFacebookUserId(const std::string& userId, const std::string& token) {
    auto data = GetData();
    if (!data) return;
    data->facebook = userId;
    data->facebookToken = token;
    UploadProfile();
    // Listeners receive the user id alone, not the token.
    FacebookChanged.Invoke(userId);
}

// Changes the record in memory only: it neither uploads nor fires an event, and the caller has to
// save.
void Player::Grant(int32_t day) {
    auto data = GetData();
    if (!data) return;
    data->grantCombo = day;
    data->wasGranted = 0;
}

// --- flags ---

void Player::RemoveAds(bool removed) {
    adsRemoved = removed;
    // Fires even when the value is the same as before.
    RemoveAdsChanged.Invoke(removed);
}

// Development mode reports false whatever the flag says; without an App the flag alone decides.
bool Player::IsAdsRemoved() const {
    if (App* app = app_.Get(); app && app->IsDevelopment()) return false;
    return adsRemoved;
}

}  // namespace Velorin
