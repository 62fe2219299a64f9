// The online side: the account, the record under players/{Id} and the three ratings.
#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/world.h"
#include "engine/format.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/build.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "platform/analytics.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/functions.h"

namespace Velorin {
namespace {

using Json = nlohmann::json;

constexpr const char* kPushPlayer = "pushPlayer";
constexpr const char* kDeletePlayer = "deletePlayer";

// The record as the cache writes it, so that every value has the file's encoding.
Json RecordJson(const Data::PlayerData& data) { return Json::parse(Data::ToJson(data)); }

// Texts from outside may hold broken UTF-8: it is written replaced, never thrown over.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The text of one field, with a missing key written as the JSON text "null", so the caller's map
// gets an entry for each key it asks for.
std::string ValueOf(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? "null" : Dump(*it);
}

// Accepts a whole number only and leaves out untouched otherwise. Both ends of the int32 range are
// refused: the caller adds 1 to turn an index into a place, and 2147483647 + 1 would overflow.
bool ReadIndex(const Json& result, const char* key, int32_t& out) {
    auto it = result.find(key);
    if (it == result.end() || !it->is_number_integer()) return false;
    int64_t value = it->get<int64_t>();
    if (value < INT32_MIN + 1 || value > INT32_MAX - 1) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// The answer's data as a PushResult; none when it is not one.
std::optional<Player::PushResult> ReadPushResult(const std::string& text, std::string& why) {
    Json result = Engine::ParseJson(text, &why);
    if (result.is_discarded()) return std::nullopt;
    Player::PushResult r;
    // The reads stop at the first key that fails, so r may be half filled here; it is dropped and
    // the caller sees no result.
    if (!result.is_object() || !ReadIndex(result, "prevIndex", r.prevIndex) ||
        !ReadIndex(result, "notSoGoodResultIndex", r.notSoGoodResultIndex) ||
        !ReadIndex(result, "newIndex", r.newIndex)) {
        why = "it lacks prevIndex, notSoGoodResultIndex or newIndex as whole numbers";
        return std::nullopt;
    }
    return r;
}

}  // namespace

// Brings Id and playerDbRef in line with the account service. The uid is checked as part of a path
// before it is stored, because the record's address is built from it. CompeteInRatings also calls
// this directly after an anonymous sign-in.
void Player::AuthStateChanged() {
    std::optional<Platform::User> user = auth_ ? auth_->CurrentUser() : std::nullopt;
    if (!user) {
        Id.reset();
        playerDbRef = {};
        Engine::Log::Info("[Player] Signed out");
        return;
    }
    std::string path = "players/" + user->uid;
    if (!Platform::IsValidPath(path)) {
        Engine::Log::Error("[Player] The account id " + Engine::Quoted(user->uid) + " cannot name a record");
        return;
    }
    Id = user->uid;
    // Without a database Id is still set while the reference stays empty: SendUpdate and
    // PushPlayer then return early, but the rating calls can go out with the id.
    playerDbRef = db ? db.Child(path) : Platform::DatabaseReference{};
    if (Platform::Analytics* analytics = Platform::Analytics::Of(world())) analytics->SetUserId(*Id);
    Engine::Log::Info("[Player] Signed in " + *Id);
}

// --- the record ---

std::map<std::string, std::string> Player::ComputePlayerValue() const {
    auto data = GetData();
    if (!data) return {};
    Json record = RecordJson(*data);
    std::map<std::string, std::string> value;
    // These fields are copied from the record as they stand; the ones added below are computed or
    // reshaped for the upload.
    for (const char* key : {"a", "f", "tk", "co", "n", "lrt", "ts", "tt", "g", "wg", "gc", "b", "e", "fps", "lang"})
        value[key] = ValueOf(record, key);
    value["lo"] = Platform::Database::ServerTimestamp();
    // The account's creation; an account that does not say leaves the record's own moment of registration.
    std::optional<Platform::User> user = auth_ ? auth_->CurrentUser() : std::nullopt;
    int64_t registered = user && user->createdAtMs > 0 ? user->createdAtMs : data->registered;
    // When neither the account nor the record has a moment above zero, the server's timestamp
    // takes its place.
    value["rg"] = registered > 0 ? std::to_string(registered) : Platform::Database::ServerTimestamp();
    Json best = Json::object();
    if (auto cm = record.find("cm"); cm != record.end() && cm->contains(kMissionKey)) best = (*cm)[kMissionKey];
    Json m1 = Json::object();
    // The best result is rebuilt from exactly these six keys: one it lacks becomes JSON null and
    // any other key it has stays out of the upload. Without a best result all six are null, so the
    // shape is the same in each case.
    for (const char* key : {"s", "t", "pg", "pl", "bfi", "sid"}) m1[key] = best.contains(key) ? best[key] : Json();
    value["cm"] = Dump(Json{{kMissionKey, m1}});
    value["vrsn"] = build ? Dump(Json(build->appVersion)) : "null";
    return value;
}

// Sends the computed fields to the player's own record. Without a reference or a record it returns
// and onFinished is not called; once sent, onFinished runs after a failure as well as after a
// success, so it must not be read as a sign that the upload worked.
void Player::SendUpdate(std::function<void()> onFinished) {
    if (!playerDbRef || !GetData()) return;
    playerDbRef.UpdateChildren(ComputePlayerValue(), [onFinished = std::move(onFinished)](const Platform::Answer<Platform::Unit>& a) {
        if (!a.Succeeded())
            Engine::Log::Error("[Player] The record upload failed: " + (a.IsCanceled() ? std::string("cancelled") : a.error));
        if (onFinished) onFinished();
    });
}

void Player::UploadProfile() {
    // Nothing goes online before the first finished run.
    if (!BestResult()) return;
    SendUpdate();
}

// Replaces the local record with the online one, or with a new one when there is none that can be
// read. playerDbRef must be set before the call, as it is used here without a check.
void Player::DownloadPlayer() {
    // Raised before the request and lowered only once the database has answered. After a failed
    // read it stays up, and that is what makes PushPlayer read the online record before it writes.
    needDownloadPlayerFromDatabase = true;
    playerDbRef.GetValue(Guarded([this](const Platform::Answer<Platform::DataSnapshot>& answer) {
        if (!answer.Succeeded()) {
            // The game cannot wait for the database: it plays a new record, and the first upload after a
            // run fetches the online one again first.
            Engine::Log::Error("[Player] The online record could not be read: " +
                               (answer.IsCanceled() ? std::string("cancelled") : answer.error));
            CreateNewPlayer();
            SaveCache();
            return;
        }
        auto downloaded = std::make_shared<Data::PlayerData>();
        std::string error;
        const std::string& raw = answer.value.GetRawJsonValue();
        if (answer.value.Exists() && Data::FromJson(raw, *downloaded, error)) {
            // The pointer is swapped, the old record is not overwritten: code that still holds the
            // former shared pointer goes on with the former data.
            profile->playerData = downloaded;
            Engine::Log::Info("[Player] Downloaded " + Engine::Quoted(downloaded->nickname.value_or("")));
        } else {
            if (answer.value.Exists()) Engine::Log::Error("[Player] The online record is not a record: " + error);
            CreateNewPlayer();
        }
        SaveCache();
        // An answer was received, even if it held no usable record, so later uploads need no
        // second read.
        needDownloadPlayerFromDatabase = false;
    }));
}

// Uploads the record by one of two ways. Normally it is sent at once; while
// needDownloadPlayerFromDatabase is up, the online record is read first and, if usable, becomes
// the local one before the upload.
void Player::PushPlayer() {
    if (Balance* b = TheBalance(); b && b->DownloadsCount() == 0) b->Download();
    if (!playerDbRef) return;
    if (!needDownloadPlayerFromDatabase) {
        SendUpdate([] { Engine::Log::Info("---"); });
        return;
    }
    playerDbRef.GetValue(Guarded([this](const Platform::Answer<Platform::DataSnapshot>& answer) {
        // Returning here keeps the flag up and sends nothing: the online record is not overwritten
        // by one that was created without seeing it, and the next PushPlayer tries the read again.
        if (!answer.Succeeded()) return;
        needDownloadPlayerFromDatabase = false;
        auto downloaded = std::make_shared<Data::PlayerData>();
        std::string error;
        // No usable record online: the local one becomes it.
        if (answer.value.Exists() && Data::FromJson(answer.value.GetRawJsonValue(), *downloaded, error)) {
            profile->playerData = downloaded;
            SaveCache();
        }
        SendUpdate();
    }));
}

// --- the ratings ---

void Player::CompeteInRatings() {
    // Makes sure there is an account before anything is ranked: with an Id the pushes start at
    // once, otherwise an anonymous sign-in comes first and they start from its answer. If no
    // account can be had, the three fault handlers are called instead.
    if (Id) {
        PushAll();
        return;
    }
    auto failAll = [this] {
        // The handlers are read from the members when this runs, not when it is created: if
        // CompleteMission has stored others while the sign-in was under way, those are the ones
        // called. An empty handler is skipped.
        for (RatingFaulted* faulted : {&onGlobalRatingFaulted, &onLocalRatingFaulted, &onDailyRatingFaulted})
            if (*faulted) (*faulted)();
    };
    if (!auth_) {
        Engine::Log::Error("[Player] No account service: the run reaches no rating");
        failAll();
        return;
    }
    auth_->SignInAnonymously(Guarded([this, failAll](const Platform::Answer<Platform::User>& answer) {
        if (!answer.Succeeded()) {
            Engine::Log::Error("[Player] Anonymous sign-in failed: " +
                               (answer.IsCanceled() ? std::string("cancelled") : answer.error));
            failAll();
            return;
        }
        // The pushes below need Id for the request and playerDbRef for the record, so both are set
        // here if the account's change has not yet been handled.
        if (!Id) AuthStateChanged();
        if (auto data = GetData(); data && auth_) auth_->UpdateDisplayName(data->nickname.value_or(""), {});
        PushAll();
    }));
}

// Sends the record and then the three rating entries that CompleteMission prepared. The record
// waits for the country when that is not known yet, so that it is uploaded with the detected one.
void Player::PushAll() {
    auto data = GetData();
    if (!data) return;
    const std::string country = data->country.value_or("");
    // "International" counts as no country found, so detection is tried again at each push until a
    // real one is stored.
    if (country.empty() || country == "International") {
        DetectCountry(Guarded([this](const std::string& detected) {
            SetCountry(detected);
            PushPlayer();
        }));
    } else {
        PushPlayer();
    }
    // Entries and handlers are passed as copies; the members keep theirs, which the Repush methods
    // rely on.
    PushGlobal(globalLeader, onGlobalRatingCompleted, onGlobalRatingFaulted);
    PushLocal(localLeader, onLocalRatingCompleted, onLocalRatingFaulted);
    PushDaily(dailyLeader, onDailyRatingCompleted, onDailyRatingFaulted);
}

void Player::PushGlobal(std::optional<RatingEntry> entry, RatingCompleted onCompleted, RatingFaulted onFaulted) {
    PushConfirmed("global", entry, std::move(onCompleted), std::move(onFaulted), &Player::pushRecordGlobal,
                  &Data::ResultData::pushedGlobal);
}

void Player::PushLocal(std::optional<RatingEntry> entry, RatingCompleted onCompleted, RatingFaulted onFaulted) {
    // The local board is named by the country in the record at this moment, not by the one it had
    // when the run ended.
    auto data = GetData();
    PushConfirmed(data ? data->country.value_or("") : "", entry, std::move(onCompleted), std::move(onFaulted),
                  &Player::pushRecordLocal, &Data::ResultData::pushedLocal);
}

// Wraps the handlers for the global and local boards so that the outcome is also noted on the best
// result. The two member pointers choose the board's pair of flags, which lets one body serve
// both.
void Player::PushConfirmed(const std::string& board, const std::optional<RatingEntry>& entry,
                           RatingCompleted onCompleted, RatingFaulted onFaulted, bool Player::*pushRecord,
                           bool Data::ResultData::*pushed) {
    CallPushPlayer(
        board, entry,
        [this, onCompleted, pushRecord, pushed](int32_t prev, int32_t run, int32_t next) {
            if (onCompleted) onCompleted(prev, run, next);
            // The mark is set only when the entry sent was the stored best; the place of an
            // ordinary run says nothing about whether the best has arrived. The flag is read when
            // the answer comes, and the caller's handler has already run by then.
            if (this->*pushRecord) MarkAsPushed(pushed, true);
        },
        [this, onFaulted, pushRecord, pushed] {
            if (onFaulted) onFaulted();
            // A fault takes the confirmation back, so the next CompleteMission offers the stored
            // best to this board again.
            if (this->*pushRecord) MarkAsPushed(pushed, false);
        });
}

// Goes straight to the call without a confirmation flag: this board gets the latest run whether or
// not it is the best.
void Player::PushDaily(std::optional<RatingEntry> entry, RatingCompleted onCompleted, RatingFaulted onFaulted) {
    CallPushPlayer("daily", entry, std::move(onCompleted), std::move(onFaulted));
}

// The three Repush methods send the entry and handlers left by the last CompleteMission. Before
// the first run the entry is empty, and CallPushPlayer then logs an error and calls no handler.
void Player::RepushGlobal() { PushGlobal(globalLeader, onGlobalRatingCompleted, onGlobalRatingFaulted); }
void Player::RepushLocal() { PushLocal(localLeader, onLocalRatingCompleted, onLocalRatingFaulted); }
void Player::RepushDaily() { PushDaily(dailyLeader, onDailyRatingCompleted, onDailyRatingFaulted); }

// Asks the cloud function to rank one entry and reports the outcome through at most one of the
// handlers. A missing entry or record, a cancelled call and an empty answer call neither, so a
// caller must not wait for one of them without end.
void Player::CallPushPlayer(const std::string& board, const std::optional<RatingEntry>& entry,
                            RatingCompleted onCompleted, RatingFaulted onFaulted) {
    auto data = GetData();
    if (!entry || !data) {
        // Before the first run there is nothing to rank; nothing made up is sent in its place.
        Engine::Log::Error("[Player] No run to push to the rating " + Engine::Quoted(board));
        return;
    }
    const Data::BalanceData* tree = BalanceTree();
    // The JSON library reads a braced list as an object only if each element is a pair that starts
    // with a string; an element of another shape would turn the whole list into an array.
    Json request = {
        {"player", {{"pid", Id.value_or("")}, {"s", entry->score}, {"t", entry->time}, {"sid", entry->skinId}}},
        {"country", board},
        {"cloudFairIndex", tree ? tree->cloudFairIndex : 0},
        {"playerCountry", data->country.value_or("")},
        {"playerNickname", data->nickname.value_or("")},
    };
    // One function treats the real answer and the fault made up below when there are no cloud
    // functions, so both give the same log lines and handler calls.
    auto answered = [onCompleted = std::move(onCompleted), onFaulted = std::move(onFaulted)](
                        const Platform::Answer<std::string>& answer) {
        const std::string name = std::string("[Cloud] '") + kPushPlayer + "'";
        if (answer.IsCanceled()) {
            Engine::Log::Info(name + " cancelled");
            return;
        }
        if (answer.IsFaulted()) {
            Engine::Log::Error(name + " faulted");
            if (onFaulted) onFaulted();
            return;
        }
        Engine::Log::Info(name + " completed");
        // The call succeeded but brought no places, so there is nothing to hand to either handler.
        if (answer.value.empty() || answer.value == "null") return;
        std::string why;
        std::optional<PushResult> result = ReadPushResult(answer.value, why);
        if (!result) {
            Engine::Log::Error(name + " answered no places: " + why);
            if (onFaulted) onFaulted();
            return;
        }
        // The answer counts from 0, the game shows places from 1: indices 4, 6 and 2 become places
        // 5, 7 and 3. ReadIndex has already refused the value that would overflow here.
        int32_t prev = result->prevIndex + 1, run = result->notSoGoodResultIndex + 1, next = result->newIndex + 1;
        Engine::Log::Info(Engine::Format("prevPlace: {0} notSoGoodResultPlace: {1} newPlace: {2}", prev, run, next));
        if (onCompleted) onCompleted(prev, run, next);
    };
    if (!functions_) {
        // This runs at once, so onFaulted may be called before CallPushPlayer returns.
        answered(Platform::Answer<std::string>::Fault("no cloud functions"));
        return;
    }
    functions_->Call(kPushPlayer, Dump(request), Guarded(std::move(answered)));
}

// With an account, deletion goes in steps, each started by the success of the one before: the
// cloud function, the account, then the local cache and the end of the program. A failure on the
// way invokes DeletePlayerFailed and leaves the cache in place.
void Player::DeletePlayer() {
    const Data::BalanceData* tree = BalanceTree();
    Json request = {{"pid", Id.value_or("")}, {"cloudFairIndex", tree ? tree->cloudFairIndex : 0}};
    // Taken before the call so that the choice at the end rests on the state at the start, even if
    // Id changes meanwhile.
    const bool signedIn = Id.has_value();
    auto answered = [this](const Platform::Answer<std::string>& answer) {
        const std::string name = std::string("[Cloud] '") + kDeletePlayer + "'";
        if (answer.IsCanceled()) {
            Engine::Log::Info(name + " cancelled");
            return DeletePlayerFailed.Invoke("cancelled");
        }
        if (answer.IsFaulted()) {
            Engine::Log::Error(name + " faulted");
            return DeletePlayerFailed.Invoke(answer.error);
        }
        Engine::Log::Info(name + " completed");
        if (!auth_) return DeletePlayerFailed.Invoke("no accounts");
        // The account goes after the function has answered, since the request names the player by
        // the account's id.
        auth_->DeleteUser(Guarded([this](const Platform::Answer<Platform::Unit>& deleted) {
            if (!deleted.Succeeded()) {
                Engine::Log::Error("[Player] The account could not be deleted: " + deleted.error);
                DeletePlayerFailed.Invoke(deleted.error);
                return;
            }
            ClearCache();
            world().application().Quit();
        }));
    };
    if (functions_) {
        functions_->Call(kDeletePlayer, Dump(request), Guarded(std::move(answered)));
    } else {
        Engine::Log::Error(std::string("[Cloud] '") + kDeletePlayer + "' faulted");
        if (signedIn) DeletePlayerFailed.Invoke("no cloud functions");
    }
    // Without an account there is nothing online to wait for.
    if (!signedIn) {
        ClearCache();
        world().application().Quit();
    }
}

void Player::SignOut() { Reload(); }

// The scene is reloaded last, so that the game starts again with the cache cleared and the account
// signed out.
void Player::Reload() {
    ClearCache();
    if (auth_) auth_->SignOut();
    world().application().ReloadStartupScene();
}

// Reads another player's record without touching the local one. An empty done is allowed;
// otherwise it receives the record, a cancel or a fault that says what was wrong.
void Player::ReadPlayerRecord(const std::string& playerId,
                              std::function<void(const Platform::Answer<Data::PlayerData>&)> done) {
    using Answer = Platform::Answer<Data::PlayerData>;
    const std::string path = "players/" + playerId;
    if (playerId.empty() || !Platform::IsValidPath(path) || !db) {
        // The fault is posted to the main thread instead of being reported on the spot, so a
        // caller gets it later, as it would the answer of a real read.
        world().mainThread().Post([done, playerId] {
            if (done) done(Answer::Fault("No record can be read for " + Engine::Quoted(playerId)));
        });
        return;
    }
    db.Child(path).GetValue(Guarded([done, path](const Platform::Answer<Platform::DataSnapshot>& answer) {
        if (!done) return;
        if (!answer.Succeeded()) return done(answer.IsCanceled() ? Answer::Cancel() : Answer::Fault(answer.error));
        // A record holds a nickname and more; a key or two left by views or cups is not one yet.
        if (answer.value.ChildrenCount() < 2) return done(Answer::Fault("There is no record at " + path));
        Data::PlayerData record;
        std::string error;
        if (!Data::FromJson(answer.value.GetRawJsonValue(), record, error))
            return done(Answer::Fault("The record at " + path + " is not a record: " + error));
        done(Answer::Ok(std::move(record)));
    }));
}

// Reads a record for display and counts the view. A failed read and the player's own record are
// passed on unchanged and count nothing.
void Player::ViewPlayer(const std::string& playerId, std::function<void(const Platform::Answer<Data::PlayerData>&)> done) {
    ReadPlayerRecord(playerId, Guarded([this, playerId, done](const Platform::Answer<Data::PlayerData>& answer) {
        if (!answer.Succeeded() || playerId == Id.value_or("")) {
            if (done) done(answer);
            return;
        }
        AddProfileView(playerId);
        // The record was read before this view was counted, so a copy is raised by one for
        // display: 7 views read are shown as 8. The answer itself is const.
        Platform::Answer<Data::PlayerData> viewed = answer;
        viewed.value.profileViews += 1;
        if (done) done(viewed);
    }));
}

void Player::AddProfileView(const std::string& playerId) {
    if (!db || playerId.empty() || playerId == Id.value_or("")) return;
    // Only a signed-in player counts a view (the rules take one more from players alone).
    if (!Id) return Engine::Log::Info("[Player] A view of " + Engine::Quoted(playerId) + " is not counted without an account");
    const std::string path = "players/" + playerId + "/pv";
    if (!Platform::IsValidPath(path)) return;
    // A transaction, not a write of the number read earlier: two players viewing at the same time
    // would otherwise both write 8 over 7 and one view would be lost.
    db.database()->RunTransaction(
        path, CountOneMore,
        [path](const Platform::Answer<Platform::DataSnapshot>& answer) {
            if (answer.IsFaulted()) Engine::Log::Error("[Player] The view could not be counted at " + path + ": " + answer.error);
        });
}

// Sets one flag on the stored best result, chosen by member pointer, and tells the listeners even
// if the value is the same. Without a record or a best result it does nothing. CompleteMission
// reads the global and local flags to decide whether the best must be sent again.
void Player::MarkAsPushed(bool Data::ResultData::*flag, bool pushed) {
    auto data = GetData();
    if (!data) return;
    auto it = data->completedMissions.find(kMissionKey);
    if (it == data->completedMissions.end()) return;
    it->second.*flag = pushed;
    CompletedMissionsChanged.Invoke(data->completedMissions);
}

void Player::MarkAsPushedGlobal(bool pushed) { MarkAsPushed(&Data::ResultData::pushedGlobal, pushed); }
void Player::MarkAsPushedLocal(bool pushed) { MarkAsPushed(&Data::ResultData::pushedLocal, pushed); }
void Player::MarkAsPushedDaily(bool pushed) { MarkAsPushed(&Data::ResultData::pushedDaily, pushed); }

}  // namespace Velorin
