#pragma once
// What the cloud clients of one game share: the link to the backend, the session they speak for, the
// thread their calls run on and the queue that brings the answers to the main thread.
#include <functional>
#include <string>

#include "engine/main_thread_queue.h"
#include "platform/cloud/cloud_link.h"
#include "platform/cloud/cloud_session.h"
#include "platform/cloud/cloud_worker.h"

namespace Platform {

struct CloudContext {
    CloudLink& link;
    CloudSession& session;
    CloudWorker& worker;
    Engine::MainThreadQueue& mainThread;

    // Makes the call with the session's token and, when the backend refuses that token, once more with a
    // renewed one. On the worker's thread only.
    Server::Reply Authorized(const std::function<Server::Reply(const std::string& token)>& call) {
        std::string token = session.Token();
        Server::Reply reply = call(token);
        if (reply.status == Server::Status::Unauthenticated && !token.empty() && session.Renew(token))
            reply = call(session.Token());
        return reply;
    }
};

}  // namespace Platform
