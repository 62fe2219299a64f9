/*
 * Gives each Status its name and HTTP code for answers. The switches have no default, so a
 * compiler that warns about missing cases can point out a new Status left out of either.
 */
#include "server/reply.h"

namespace Server {

const char* StatusName(Status status) {
    switch (status) {
        case Status::Ok: return "OK";
        case Status::InvalidArgument: return "INVALID_ARGUMENT";
        case Status::Unauthenticated: return "UNAUTHENTICATED";
        case Status::PermissionDenied: return "PERMISSION_DENIED";
        case Status::NotFound: return "NOT_FOUND";
        case Status::AlreadyExists: return "ALREADY_EXISTS";
        case Status::FailedPrecondition: return "FAILED_PRECONDITION";
        case Status::Internal: return "INTERNAL";
    }
    // Reached only by a number cast to Status that matches no case; HttpCode answers 500 for it.
    return "INTERNAL";
}

int HttpCode(Status status) {
    switch (status) {
        case Status::Ok: return 200;
        case Status::InvalidArgument: return 400;
        case Status::Unauthenticated: return 401;
        case Status::PermissionDenied: return 403;
        case Status::NotFound: return 404;
        case Status::AlreadyExists: return 409;
        case Status::FailedPrecondition: return 412;
        case Status::Internal: return 500;
    }
    return 500;
}

}  // namespace Server
