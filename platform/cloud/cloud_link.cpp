#include "platform/cloud/cloud_link.h"

namespace Platform {

std::string FailureText(const Server::Reply& reply) {
    if (reply.status == Server::Status::Internal) return reply.message.empty() ? "the backend failed" : reply.message;
    return std::string(Server::StatusName(reply.status)) + ": " + reply.message;
}

}  // namespace Platform
