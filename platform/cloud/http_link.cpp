/*
 * Speaks to the cloud server over HTTP in two ways. Database, Call, Accounts and Health are
 * blocking requests that take turns on one kept-alive connection: Send yields an Exchange,
 * JsonReply turns it into a reply, and each method then checks the shape it expects. Listen opens
 * an event stream with its own thread and connection, which parses server-sent events, passes them
 * to the listener, and reconnects with growing waits until it is refused for good or destroyed.
 * Abort ends the requests for good but leaves the streams alone.
 */
#include "platform/cloud/http_link.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/json_parse.h"
#include "engine/log.h"

namespace Platform {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// 65536 bytes: how much of a refused stream's error body is gathered before the connection is cut.
constexpr size_t kMaxErrorBytes = 64 << 10;
constexpr size_t kMaxShownBytes = 300;

std::chrono::microseconds Micros(double seconds) {
    return std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
}

// The client takes whole seconds and microseconds apart: 2.5 becomes 2 and 500000. Writing shares
// the read time-out.
void SetTimeout(httplib::Client& client, double connect, double read) {
    auto split = [](double s, time_t& sec, time_t& usec) {
        sec = static_cast<time_t>(s);
        usec = static_cast<time_t>((s - static_cast<double>(sec)) * 1e6);
    };
    time_t sec, usec;
    split(connect, sec, usec);
    client.set_connection_timeout(sec, usec);
    split(read, sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
}

// Used for the request connection and for each stream's own; they differ in the read time-out,
// which for a stream is the longest silence allowed.
void Configure(httplib::Client& client, double connect, double read) {
    SetTimeout(client, connect, read);
    client.set_url_encode(false);  // targets are encoded here, fully
    client.set_tcp_nodelay(true);
    client.set_decompress(false);  // the server compresses nothing; a compressed answer is refused unread
}

// Text from the server fit for a log line or a reason: printable, and short.
std::string Shown(std::string text) {
    if (text.size() > kMaxShownBytes) text = text.substr(0, kMaxShownBytes) + "...";
    // The cast keeps UTF-8 bytes: as a signed char, a byte from 0x80 up is negative and would
    // count as a control character.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

// Codes not listed, the 5xx ones among them, become Internal.
Server::Status StatusFromCode(int code) {
    switch (code) {
        case 400: case 405: case 413: return Server::Status::InvalidArgument;
        case 401: return Server::Status::Unauthenticated;
        case 403: return Server::Status::PermissionDenied;
        case 404: return Server::Status::NotFound;
        case 409: return Server::Status::AlreadyExists;
        case 412: return Server::Status::FailedPrecondition;
        default: return Server::Status::Internal;
    }
}

// An error answer: the status and message of its {"error": {...}} when it has one, else by the code.
Server::Reply ErrorReply(int code, const std::string& body) {
    Server::Status status = StatusFromCode(code);
    std::string message = "the server answered HTTP " + std::to_string(code);
    json envelope = Engine::ParseJson(body, nullptr, 8);
    if (envelope.is_object() && envelope.contains("error") && envelope["error"].is_object()) {
        const json& error = envelope["error"];
        // A name that matches none of these leaves the status taken from the code. A 403 whose
        // body names NotFound becomes NotFound.
        if (auto name = error.find("status"); name != error.end() && name->is_string())
            for (Server::Status s : {Server::Status::InvalidArgument, Server::Status::Unauthenticated,
                                     Server::Status::PermissionDenied, Server::Status::NotFound,
                                     Server::Status::AlreadyExists, Server::Status::FailedPrecondition,
                                     Server::Status::Internal})
                if (*name == Server::StatusName(s)) status = s;
        if (auto text = error.find("message"); text != error.end() && text->is_string())
            message = Shown(text->get<std::string>());
    }
    return Server::Reply::Error(status, message);
}

// An answer that breaks the protocol is reported through LinkFailure, as a request without an
// answer is, and not as an error the server chose to give.
Server::Reply Malformed(const std::string& what) { return LinkFailure("the server's answer " + what); }

bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '~' || c == '.'; }

// Works byte by byte, so a UTF-8 letter gives one escape per byte: "a b/é" becomes "a%20b/%C3%A9"
// with slashes kept, and "a%20b%2F%C3%A9" without.
std::string Encoded(const std::string& text, bool keepSlashes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (IsUnreserved(c) || (keepSlashes && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// One request's outcome: an answer with its status, or why there was none.
struct Exchange {
    // When false, failure says why and the other fields must not be relied on: body may hold the
    // part that came before the break.
    bool answered = false;
    int code = 0;
    std::string body;
    std::string etag;
    std::string failure;
};

const char* AuthPath(Server::AuthOp op) {
    switch (op) {
        case Server::AuthOp::Anonymous: return "/auth/anonymous";
        case Server::AuthOp::SignIn: return "/auth/signin";
        case Server::AuthOp::Link: return "/auth/link";
        case Server::AuthOp::Unlink: return "/auth/unlink";
        case Server::AuthOp::Profile: return "/auth/profile";
        case Server::AuthOp::Delete: return "/auth/account";
        case Server::AuthOp::Refresh: return "/auth/refresh";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn of a missing case.
    return "/auth/unknown";
}

// Server-sent events, fed as they arrive: complete events go to the handler.
class EventParser {
public:
    explicit EventParser(size_t maxBytes) : maxBytes_(maxBytes) {}
    // False when the text breaks the format or an event is too large.
    template <class Handler>
    bool Feed(const char* data, size_t length, Handler&& handler) {
        // Dropping carriage returns lets lines ended by CRLF and by LF parse alike.
        for (size_t i = 0; i < length; ++i)
            if (data[i] != '\r') buffer_ += data[i];
        // The limit covers everything buffered, the new piece included, before complete events are
        // taken out; several small events arriving in one piece count together.
        if (buffer_.size() > maxBytes_) return false;
        size_t end;
        // A blank line ends an event. What follows the last one stays for the next call: "event:
        // put\nda" and then "ta: {}\n\n" make one event.
        while ((end = buffer_.find("\n\n")) != std::string::npos) {
            std::string block = buffer_.substr(0, end);
            buffer_.erase(0, end + 2);
            std::string type, dataText;
            size_t start = 0;
            while (start <= block.size()) {
                size_t stop = block.find('\n', start);
                // The last line has no newline; start then becomes size + 1, which ends the loop.
                if (stop == std::string::npos) stop = block.size();
                std::string line = block.substr(start, stop - start);
                start = stop + 1;
                size_t colon = line.find(':');
                // Without a colon the whole line is the field name. A line that starts with a
                // colon has an empty name and is passed over, as comments are in this format.
                std::string field = line.substr(0, colon);
                std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
                // Only one space after the colon belongs to the format; further ones are part of
                // the value.
                if (!value.empty() && value[0] == ' ') value.erase(0, 1);
                if (field == "event") type = value;
                else if (field == "data") dataText += (dataText.empty() ? "" : "\n") + value;
            }
            // A block with neither field still reaches the handler, with empty texts; the handler
            // decides what to skip. False from it stops the feed.
            if (!handler(type, dataText)) return false;
        }
        return true;
    }

private:
    size_t maxBytes_;
    std::string buffer_;
};

// A database event's data: {"path": "/...", "data": value}; false when it is not one.
bool ReadEvent(const std::string& type, const std::string& text, Server::DbEvent& event) {
    json parsed = Engine::ParseJson(text);
    if (!parsed.is_object()) return false;
    auto path = parsed.find("path");
    auto data = parsed.find("data");
    if (path == parsed.end() || !path->is_string() || data == parsed.end()) return false;
    std::string at = path->get<std::string>();
    if (at.empty() || at[0] != '/') return false;
    // Written only once everything is checked, so a false return leaves event as it was. Invalid
    // UTF-8 is replaced, since dump would throw on it by default.
    event = Server::DbEvent{type, at, data->dump(-1, ' ', false, json::error_handler_t::replace)};
    return true;
}

}  // namespace

// The path's slashes stay as separators: "a/b c" gives "/db/a/b%20c.json".
std::string DatabaseTarget(const std::string& path) { return "/db/" + Encoded(path, true) + ".json"; }

struct HttpLink::Impl {
    HttpUrl url;
    HttpLinkOptions options;
    std::string base;  // the URL's own path, without its last "/"
    std::mutex callMutex;  // one request at a time on the connection
    httplib::Client client;
    // Atomic because Abort sets it without callMutex, which a request under way holds until it
    // ends.
    std::atomic<bool> aborted{false};

    Impl(const HttpUrl& u, const HttpLinkOptions& o) : url(u), options(o), client(u.origin) {
        // Drops the query and the closing slashes, since each target begins with its own:
        // "/api/?x=1" gives "/api", and "/" gives an empty base.
        base = u.path.substr(0, u.path.find('?'));
        while (!base.empty() && base.back() == '/') base.pop_back();
        Configure(client, options.connectSeconds, options.answerSeconds);
        client.set_keep_alive(true);
    }

    // Makes one request and waits for its end. Failures of the connection come back as text in the
    // Exchange; an HTTP error code still counts as answered.
    Exchange Send(const std::string& method, const std::string& target, const std::string& token,
                  const std::string& body, const httplib::Headers& extra = {}) {
        Exchange out;
        std::lock_guard lock(callMutex);
        // Checked under the lock, so calls that were waiting their turn when Abort came fail here
        // instead of connecting again.
        if (aborted) {
            out.failure = "the connection to " + url.origin + " was closed";
            return out;
        }
        httplib::Request request;
        request.method = method;
        request.path = base + target;
        request.headers = extra;
        if (!token.empty()) request.set_header("Authorization", "Bearer " + token);
        if (!body.empty()) {
            request.body = body;
            request.set_header("Content-Type", "application/json");
        }
        bool tooLarge = false, tooSlow = false;
        // Counted from when this request got its turn, not from when the caller asked.
        const auto deadline = Clock::now() + Micros(options.answerSeconds);
        // The deadline is checked as the body comes; the read time-out bounds each wait before it.
        request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
            // Setting the flag and returning false ends the transfer. The size is tested before
            // the append, so body never grows past the limit.
            if (out.body.size() + length > options.maxAnswerBytes) return !(tooLarge = true);
            if (Clock::now() > deadline) return !(tooSlow = true);
            out.body.append(data, length);
            return true;
        };
        httplib::Response response;
        httplib::Error error = httplib::Error::Success;
        const auto started = Clock::now();
        bool sent = client.send(request, response, error);
        // A read error means either a time-out or a broken connection, and the time spent tells
        // them apart: with a limit of 10 seconds, an error after 9 or more counts as a time-out.
        bool waitedOut = Clock::now() - started >= Micros(options.answerSeconds * 0.9);
        // The receiver's own flags come first, because stopping the transfer there makes send
        // report an error too, which would hide the real reason.
        if (tooLarge) {
            out.failure = "the server's answer is larger than " + std::to_string(options.maxAnswerBytes) + " bytes";
        } else if (tooSlow || (error == httplib::Error::Read && waitedOut)) {
            out.failure = "the server at " + url.origin + " did not answer in time";
        } else if (error == httplib::Error::Read || error == httplib::Error::Write) {
            out.failure = "the connection to " + url.origin + " broke off";
        } else if (!sent) {
            out.failure = error == httplib::Error::Connection || error == httplib::Error::ConnectionTimeout
                              ? "the server at " + url.origin + " cannot be reached"
                              : "the request to " + url.origin + " failed: " + httplib::to_string(error);
        } else {
            out.answered = true;
            out.code = response.status;
            out.etag = response.get_header_value("ETag");
            // Decompression is off, so such a body would be unreadable bytes; the answer is turned
            // into a failure.
            if (response.has_header("Content-Encoding")) {
                out.answered = false;
                out.failure = "the server's answer is compressed, which it never is";
            }
        }
        // Comes last and overrides the result: closing the connection under a request shows up as
        // some other error, and even a completed answer is dropped.
        if (aborted) {
            out.answered = false;
            out.failure = "the connection to " + url.origin + " was closed";
        }
        return out;
    }

    // The reply of an answer whose success body must be JSON; shape checks what else it must be.
    static Server::Reply JsonReply(const Exchange& e, bool allowPrecondition) {
        if (!e.answered) return LinkFailure(e.failure);
        // Only Database allows this: there 412 refuses a conditional write and carries the current
        // value as its body. Elsewhere it is an ordinary error.
        bool precondition = allowPrecondition && e.code == 412;
        if ((e.code < 200 || e.code >= 300) && !precondition) return ErrorReply(e.code, e.body);
        std::string why;
        if (!Engine::IsValidJson(e.body, &why)) return Malformed("is not JSON: " + Shown(why));
        if (precondition) {
            if (e.etag.empty()) return Malformed("refuses a conditional write without naming the value's ETag");
            // The refusal keeps the current value and its ETag, which is what a caller needs to
            // work out the write again and repeat it.
            Server::Reply refused = Server::Reply::Error(Server::Status::FailedPrecondition, "The value changed");
            refused.json = e.body;
            refused.etag = e.etag;
            return refused;
        }
        Server::Reply reply = Server::Reply::Json(e.body);
        reply.etag = e.etag;
        return reply;
    }
};

HttpLink::HttpLink(HttpUrl url, HttpLinkOptions options)
    : url_(std::move(url)), options_(options), impl_(std::make_unique<Impl>(url_, options_)) {}

// Stands here because Impl is complete only in this file, and unique_ptr needs the full type to
// delete it.
HttpLink::~HttpLink() = default;

void HttpLink::Abort() {
    // The flag goes up before the socket is closed, so the request this wakes finds it set. It is
    // never lowered again: the link stays closed.
    impl_->aborted = true;
    impl_->client.stop();
}

Server::Reply HttpLink::Database(const std::string& token, const Server::DbRequest& request) {
    // Indexed by the numeric value of DbMethod, so the order here must follow that enum.
    static const char* const kMethods[] = {"GET", "PUT", "PATCH", "DELETE"};
    httplib::Headers headers;
    if (request.wantEtag) headers.emplace("X-Velorin-ETag", "true");
    if (request.ifMatch) headers.emplace("If-Match", *request.ifMatch);
    // For the other methods a body in the request is ignored.
    bool writes = request.method == Server::DbMethod::Put || request.method == Server::DbMethod::Patch;
    Exchange e = impl_->Send(kMethods[static_cast<int>(request.method)], DatabaseTarget(request.path), token,
                             writes ? request.body : std::string(), headers);
    Server::Reply reply = Impl::JsonReply(e, true);
    // A caller that asked for an ETag needs it for a later conditional write, so success without
    // one is not accepted.
    if (reply.ok() && request.wantEtag && reply.etag.empty()) return Malformed("names no ETag");
    return reply;
}

Server::Reply HttpLink::Call(const std::string& token, const std::string& function, const std::string& data) {
    // The data is inserted as JSON text, not as a quoted string, so it must be valid JSON; empty
    // data sends {"data":{}}.
    std::string envelope = "{\"data\":" + (data.empty() ? std::string("{}") : data) + "}";
    // Slashes are encoded too, so a name stays one path segment: "a/b" becomes "a%2Fb".
    Exchange e = impl_->Send("POST", "/functions/" + Encoded(function, false), token, envelope);
    Server::Reply reply = Impl::JsonReply(e, false);
    if (!reply.ok()) return reply;
    json parsed = Engine::ParseJson(reply.json);
    if (!parsed.is_object() || !parsed.contains("result")) return Malformed("holds no \"result\"");
    // Unwraps the envelope: from {"result": 5} the caller gets 5. A result of null passes, a
    // missing one does not.
    return Server::Reply::Json(parsed["result"].dump(-1, ' ', false, json::error_handler_t::replace));
}

Server::Reply HttpLink::Accounts(const std::string& token, Server::AuthOp op, const std::string& body) {
    // Deletion is the one operation sent as DELETE, and its body is left out; the token alone
    // names the account.
    bool remove = op == Server::AuthOp::Delete;
    Exchange e = impl_->Send(remove ? "DELETE" : "POST", AuthPath(op), token, remove ? std::string() : body);
    Server::Reply reply = Impl::JsonReply(e, false);
    if (reply.ok() && !Engine::ParseJson(reply.json).is_object()) return Malformed("is not an object");
    return reply;
}

Server::Reply HttpLink::Health() {
    Server::Reply reply = Impl::JsonReply(impl_->Send("GET", "/health", "", ""), false);
    if (!reply.ok()) return reply;
    json health = Engine::ParseJson(reply.json);
    // A missing status falls back to null, which differs from "ok", so it fails like a wrong one.
    if (!health.is_object() || health.value("status", json()) != "ok") return Malformed("does not say it is well");
    return reply;
}

namespace {

// One event stream on a connection of its own, opened again whenever it is cut off, until destroyed.
class HttpStream : public CloudStream {
public:
    HttpStream(const HttpLink::Impl& link, std::string path, CloudLink::Listener listener)
        : origin_(link.url.origin),
          target_(link.base + DatabaseTarget(path)),
          path_(std::move(path)),
          options_(link.options),
          listener_(std::move(listener)),
          thread_([this] { Run(); }) {}

    // Must not run on the stream's own thread, for instance from a listener callback: it would
    // wait for itself.
    ~HttpStream() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            wake_.notify_all();
        }
        // A request may be starting just now: stop it until the thread is seen to end.
        std::unique_lock lock(mutex_);
        // One stop may come before the request has opened its socket and have no effect, so it is
        // repeated every 20 ms until Run reports its end.
        while (!finished_) {
            if (client_) client_->stop();
            wake_.wait_for(lock, std::chrono::milliseconds(20));
        }
        lock.unlock();
        thread_.join();
    }

private:
    void Run() {
        double retry = options_.firstRetrySeconds;
        // Allows one token renewal per run of 401 answers, so a server that refuses the renewed
        // token too cannot cause an endless loop.
        bool renewed = false;
        while (!Stopping()) {
            // Asked for again on each connection, so a reconnect uses the token of that moment.
            std::string token = listener_.token ? listener_.token() : std::string();
            int code = 0;
            std::string errorBody;
            bool heard = false;
            // New for each connection: half an event left by a broken one must not be joined to
            // the next stream.
            EventParser parser(options_.maxAnswerBytes);
            {
                auto client = std::make_unique<httplib::Client>(origin_);
                Configure(*client, options_.connectSeconds, options_.streamSilenceSeconds);
                std::lock_guard lock(mutex_);
                // Checking stop_ and publishing client_ under one lock leaves no gap: either this
                // thread sees the stop, or the destructor sees the client to stop.
                if (stop_) break;
                client_ = std::move(client);
            }
            httplib::Headers headers{{"Accept", "text/event-stream"}};
            if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
            // Blocks for as long as the stream lives. It runs without the mutex, which the
            // destructor needs in order to stop it; only this thread replaces client_.
            client_->Get(
                target_, headers,
                [&](const httplib::Response& response) {
                    code = response.status;
                    return !Stopping() && !response.has_header("Content-Encoding");
                },
                [&](const char* data, size_t length) {
                    if (Stopping()) return false;
                    // A refusal's body is no event stream; it is gathered for the message given to
                    // refused.
                    if (code != 200) {
                        errorBody.append(data, length);
                        return errorBody.size() < kMaxErrorBytes;
                    }
                    return parser.Feed(data, length, [&](const std::string& type, const std::string& text) {
                        if (type != "put" && type != "patch") return true;  // keep-alive, or unknown to us
                        Server::DbEvent event;
                        // False cuts the connection, and the loop opens a new one after the usual
                        // wait.
                        if (!ReadEvent(type, text, event)) {
                            Engine::Log::Warning("[Cloud] An unreadable event on " + Shown(path_) + ": listening again");
                            return false;
                        }
                        heard = true;
                        if (listener_.event) listener_.event(event);
                        return !Stopping();
                    });
                });
            {
                // Under the mutex because the destructor may be calling stop on this client.
                std::lock_guard lock(mutex_);
                client_.reset();
            }
            if (Stopping()) break;
            if (code == 200) renewed = false;
            if (code == 401 && !renewed) {
                renewed = true;
                // A successful renewal connects again without a wait. If it fails, or a second 401
                // follows, the code goes on to the final refusal below.
                if (listener_.renew && listener_.renew(token)) continue;
            }
            // Trying again would not change these answers, so the listener is told and the stream
            // ends; refused is the last call it gets.
            if (code == 400 || code == 401 || code == 403 || code == 404) {
                if (listener_.refused) listener_.refused(FailureText(ErrorReply(code, errorBody)));
                break;
            }
            // Cut off, refused for a while (503), or never reached: again after a growing wait.
            if (heard) retry = options_.firstRetrySeconds;
            std::unique_lock lock(mutex_);
            // The predicate lets destruction end the wait early and ignores spurious wake-ups.
            wake_.wait_for(lock, Micros(retry), [&] { return stop_; });
            // With a first wait of 1 second and a limit of 30, the waits run 1, 2, 4, 8, 16, 30,
            // 30. An event received sets the next wait back to the first.
            retry = std::min(retry * 2, options_.maxRetrySeconds);
        }
        // Every way out of the loop comes here, for the destructor waits on finished_.
        std::lock_guard lock(mutex_);
        finished_ = true;
        wake_.notify_all();
    }

    bool Stopping() {
        std::lock_guard lock(mutex_);
        return stop_;
    }

    const std::string origin_, target_, path_;
    const HttpLinkOptions options_;
    // Its callbacks run on the stream's thread and without mutex_ held, so they must be fit to be
    // called from there.
    const CloudLink::Listener listener_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool finished_ = false;
    std::unique_ptr<httplib::Client> client_;  // the request under way, to stop it
    // Declared last so that the other members are built before Run starts to use them.
    std::thread thread_;
};

}  // namespace

// The stream copies the address, target and options from the link and does not refer to it
// afterwards; destroying the returned object ends the listening.
std::unique_ptr<CloudStream> HttpLink::Listen(const std::string& path, Listener listener) {
    return std::make_unique<HttpStream>(*impl_, path, std::move(listener));
}

}  // namespace Platform
