#pragma once
// What every backend call takes and gives back: the caller's verified identity and a status with JSON text.
#include <string>

namespace Server {

// Who calls: nobody signed in, a player (by account id) or a maintainer.
struct Identity {
    enum class Kind { None, Player, Maintainer };
    Kind kind = Kind::None;
    std::string uid;  // the player's account id; empty otherwise

    static Identity Nobody() { return {}; }
    static Identity Player(std::string uid) { return {Kind::Player, std::move(uid)}; }
    static Identity Maintainer() { return {Kind::Maintainer, {}}; }
    bool IsPlayer() const { return kind == Kind::Player; }
    bool IsMaintainer() const { return kind == Kind::Maintainer; }
};

enum class Status {
    Ok,
    InvalidArgument,
    Unauthenticated,
    PermissionDenied,
    NotFound,
    AlreadyExists,       // a credential already linked to another account
    FailedPrecondition,  // a conditional write whose ETag no longer matches
    Internal,
};

// The status names of error answers ("INVALID_ARGUMENT", ...) and their HTTP codes.
const char* StatusName(Status status);
int HttpCode(Status status);

struct Reply {
    Status status = Status::Ok;
    // Ok: the answer as JSON text. FailedPrecondition: the current value. Otherwise empty.
    std::string json;
    std::string message;  // why it failed (never holds a secret)
    std::string etag;     // database reads asked for one, and refused conditional writes

    bool ok() const { return status == Status::Ok; }
    static Reply Json(std::string json) { return Reply{Status::Ok, std::move(json), {}, {}}; }
    static Reply Error(Status status, std::string message) { return Reply{status, {}, std::move(message), {}}; }
};

}  // namespace Server
