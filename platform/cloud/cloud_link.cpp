/*
 * Words failed replies for callers, and lets a link that has no backend refuse a stream with its
 * stored reason.
 */
#include "platform/cloud/cloud_link.h"

namespace Platform {

std::string FailureText(const Server::Reply& reply) {
    if (reply.status == Server::Status::Internal) return reply.message.empty() ? "the backend failed" : reply.message;
    return std::string(Server::StatusName(reply.status)) + ": " + reply.message;
}

// refused runs on the caller's thread before Listen returns, and the caller must expect a null
// stream.
std::unique_ptr<CloudStream> UnavailableLink::Listen(const std::string&, Listener listener) {
    if (listener.refused) listener.refused(why_);
    return nullptr;
}

}  // namespace Platform
