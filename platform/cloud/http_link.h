#pragma once
// The link to velorin-server over HTTP (cpp-httplib): the database at /db/<path>.json, functions at
// POST /functions/<name>, accounts at /auth/..., event streams as server-sent events. Every request is
// bounded: a connection time-out, a time-out for the whole answer and a size limit on what is read. A
// request that fails any of them, or an answer that is not what the interface promises, is a failure
// with a reason, never a wait without end.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/cloud/cloud_link.h"
#include "platform/http_url.h"

namespace Platform {

struct HttpLinkOptions {
    double connectSeconds = 3;
    double answerSeconds = 10;          // a request's whole answer
    size_t maxAnswerBytes = 8 << 20;    // far more than any answer the game asks for
    double streamSilenceSeconds = 45;   // a stream that hears nothing (the server keeps it alive every 15 s)
    double firstRetrySeconds = 0.25;    // the wait before a lost stream is opened again, doubling up to
    double maxRetrySeconds = 15;        // this
};

class HttpLink : public CloudLink {
public:
    explicit HttpLink(HttpUrl url, HttpLinkOptions options = {});
    ~HttpLink() override;

    Server::Reply Database(const std::string& token, const Server::DbRequest& request) override;
    Server::Reply Call(const std::string& token, const std::string& function, const std::string& data) override;
    Server::Reply Accounts(const std::string& token, Server::AuthOp op, const std::string& body) override;
    std::unique_ptr<CloudStream> Listen(const std::string& path, Listener listener) override;
    void Abort() override;
    // GET /health: Ok when the server answers as itself.
    Server::Reply Health() override;

    const HttpUrl& url() const { return url_; }

    struct Impl;

private:
    HttpUrl url_;
    HttpLinkOptions options_;
    std::unique_ptr<Impl> impl_;
};

// The part of the request target for a database path: "/db/" + the path's keys percent-encoded + ".json".
std::string DatabaseTarget(const std::string& path);

}  // namespace Platform
