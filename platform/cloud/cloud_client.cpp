/*
 * Builds one game's accounts, database and functions over a single link and a shared context, and
 * takes them down again. Construction follows the member order, since each part refers to earlier
 * ones. At the end the worker stops first, because its tasks use the others.
 */
#include "platform/cloud/cloud_client.h"

#include "platform/cloud/cloud_auth.h"
#include "platform/cloud/cloud_context.h"
#include "platform/cloud/cloud_database.h"
#include "platform/cloud/cloud_functions.h"

namespace Platform {

CloudClient::CloudClient(std::unique_ptr<CloudLink> link, Engine::MainThreadQueue& mainThread, Options options)
    : link_(std::move(link)),
      session_(std::make_unique<CloudSession>(*link_, options.sessionFile)),
      worker_(std::make_unique<CloudWorker>()),
      context_(std::make_unique<CloudContext>(CloudContext{*link_, *session_, *worker_, mainThread})),
      auth_(std::make_unique<CloudAuth>(*context_)),
      database_(std::make_unique<CloudDatabase>(*context_)),
      functions_(std::make_unique<CloudFunctions>(*context_)) {
    if (!options.fixedToken.empty()) session_->UseFixedToken(options.fixedToken);
}

CloudClient::~CloudClient() {
    // The last writes get their chance; what the backend cannot take by then fails at once.
    if (!worker_->Flush(kFinishWithin)) link_->Abort();
    // Joins the shutdown before the members go in reverse order: functions, database, accounts,
    // then the context, session and link they refer to.
    worker_.reset();
}

Database& CloudClient::database() { return *database_; }
Auth& CloudClient::auth() { return *auth_; }
Functions& CloudClient::functions() { return *functions_; }

// The record gets plain pointers, so it must not be used after this client is gone; remoteConfig
// is left as it was.
void CloudClient::Install(CloudApp& cloud) {
    cloud.database = database_.get();
    cloud.auth = auth_.get();
    cloud.functions = functions_.get();
    cloud.health = this;
}

// Waits its turn on the worker, so slow calls queued earlier delay the answer.
void CloudClient::Ping(std::function<void(const Answer<Unit>&)> done) {
    worker_->Post([&link = *link_, &queue = context_->mainThread, done = std::move(done)] {
        Server::Reply reply = link.Health();
        Answer<Unit> answer = reply.ok() ? Answer<Unit>::Ok({}) : Answer<Unit>::Fault(FailureText(reply));
        if (done) queue.Post([done, answer] { done(answer); });
    });
}

bool CloudClient::Flush(std::chrono::milliseconds within) { return worker_->Flush(within); }

}  // namespace Platform
