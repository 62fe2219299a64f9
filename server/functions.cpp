/*
 * Finds a function by name in a fixed table, checks that the caller's kind may use it and hands
 * the data to its handler. The table knows only kinds of callers, not whose data a call touches.
 * The handler's reply goes back unchanged.
 */
#include "server/functions.h"

#include <nlohmann/json.hpp>

#include "server/cups.h"
#include "server/maintenance.h"
#include "server/ratings.h"

namespace Server {

Reply InvalidArgument(const std::string& why) { return Reply::Error(Status::InvalidArgument, why); }
// The fixed text tells the client nothing about the cause.
Reply StorageFailure() { return Reply::Error(Status::Internal, "Storage failed"); }

namespace {

enum class Caller { Anyone, Player, Maintainer };

struct Function {
    std::string_view name;
    Caller caller;
    FunctionHandler handler;
};

// Names must be unique: the search stops at the first match, so a second entry of the same name
// would not be reached.
constexpr Function kFunctions[] = {
    {"pushPlayer", Caller::Player, PushPlayer},
    {"deletePlayer", Caller::Player, DeletePlayer},  // a maintainer may delete anyone
    {"getRating", Caller::Anyone, GetRating},
    {"getCountries", Caller::Anyone, GetCountries},
    {"getDailyAwards", Caller::Anyone, GetDailyAwards},
    {"service_MakeCupsRating", Caller::Maintainer, MakeCupsRating},
    {"service_CorrectPlayersCups", Caller::Maintainer, CorrectPlayersCups},
    {"service_DeleteCorruptedRecords", Caller::Maintainer, DeleteCorruptedRecords},
    {"service_Normalize", Caller::Maintainer, Normalize},
    {"service_GetPlayersNum", Caller::Maintainer, GetPlayersNum},
    {"service_GetPlayersWithUndefined", Caller::Maintainer, GetPlayersWithUndefined},
    {"service_SendMessage", Caller::Maintainer, SendMessage},
};

bool MayCall(Caller caller, const Identity& who) {
    switch (caller) {
        case Caller::Anyone: return true;
        // Maintainers pass here as well, so a handler listed under Player cannot assume that who
        // is a player.
        case Caller::Player: return who.IsPlayer() || who.IsMaintainer();
        case Caller::Maintainer: return who.IsMaintainer();
    }
    return false;
}

}  // namespace

Reply CallFunction(Core& core, const Identity& who, std::string_view name, const nlohmann::json& data) {
    for (auto& f : kFunctions) {
        if (f.name != name) continue;
        if (!MayCall(f.caller, who)) {
            // Someone without an identity may still gain access by signing in; for a known caller
            // that would not help, hence the different status.
            if (who.kind == Identity::Kind::None)
                return Reply::Error(Status::Unauthenticated, "Sign in to call " + std::string(name));
            return Reply::Error(Status::PermissionDenied, "Only a maintainer may call " + std::string(name));
        }
        return f.handler(core, who, data);
    }
    return Reply::Error(Status::NotFound, "No such function");
}

}  // namespace Server
