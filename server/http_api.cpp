/*
 * Maps HTTP requests onto backend calls, and replies onto status codes and JSON. Handle checks the
 * body size, then routes by path to the health answer, Database, Function or Account; the last
 * three identify the caller before they reach the backend. Event streams go another way:
 * WantsStream recognises one and OpenStream fills in who listens where. Handle does not look for
 * streams, so WantsStream has to be asked first.
 */
#include "server/http_api.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "server/json_input.h"
#include "server/limits.h"

namespace Server {

using nlohmann::json;

namespace {

// The sizes must match before std::equal runs, since it reads as many characters from b as a has.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// "/db/players/u1.json" -> "players/u1"; "/db.json" and "/db/.json" -> "". False for other paths.
bool DatabasePath(const std::string& url, std::string& path) {
    const std::string suffix = ".json";
    // The length test comes first because the subtraction would wrap for a shorter url.
    if (url.size() < suffix.size() || url.compare(url.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    std::string inner = url.substr(0, url.size() - suffix.size());
    if (inner == "/db" || inner == "/db/") {
        path.clear();
        return true;
    }
    // The closing slash belongs to the prefix, so "/dbx.json" is not a database path.
    if (!StartsWith(inner, "/db/")) return false;
    path = inner.substr(4);
    return true;
}

std::optional<DbMethod> MethodNamed(const std::string& method) {
    // HEAD does the same read as GET; the body is not removed here.
    if (method == "GET" || method == "HEAD") return DbMethod::Get;
    if (method == "PUT") return DbMethod::Put;
    if (method == "PATCH") return DbMethod::Patch;
    if (method == "DELETE") return DbMethod::Delete;
    return std::nullopt;
}

HttpResponse FromReply(const Reply& reply) {
    if (!reply.ok()) return HttpApi::ErrorResponse(reply.status, reply.message);
    HttpResponse response;
    response.body = reply.json;
    return response;
}

}  // namespace

// An empty value and an absent header look the same here; HasHeader tells them apart.
std::string HttpRequest::Header(const std::string& name) const {
    for (auto& [key, value] : headers)
        if (EqualsIgnoringCase(key, name)) return value;
    return {};
}

bool HttpRequest::HasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](auto& h) { return EqualsIgnoringCase(h.first, name); });
}

// With httpCode 0 the code follows from status; callers pass one where they need a particular
// code, such as 405 or 413.
HttpResponse HttpApi::ErrorResponse(Status status, const std::string& message, int httpCode) {
    HttpResponse response;
    response.status = httpCode ? httpCode : HttpCode(status);
    response.body = Dump({{"error", {{"status", StatusName(status)}, {"message", message}}}});
    return response;
}

// The blank line ends the event, so data must be a single line; a raw line break in it would start
// a new field.
std::string HttpApi::EventText(const std::string& type, const std::string& data) {
    return "event: " + type + "\ndata: " + data + "\n\n";
}

// The path found here is thrown away, and OpenStream works it out again. Accept may list several
// types, as in "text/html, text/event-stream".
bool HttpApi::WantsStream(const HttpRequest& request) {
    std::string path;
    return request.method == "GET" && DatabasePath(request.path, path) &&
           request.Header("Accept").find("text/event-stream") != std::string::npos;
}

// No value means go on. Without the header the caller is Nobody and may still use what is open to
// anyone, but a bad header is refused instead of being treated as Nobody.
std::optional<HttpResponse> HttpApi::Caller(const HttpRequest& request, Identity& who) {
    who = Identity::Nobody();
    if (!request.HasHeader("Authorization")) return std::nullopt;
    std::string header = request.Header("Authorization");
    const std::string scheme = "bearer ";
    // "Bearer abc" has 10 characters against the scheme's 7, leaving the token "abc"; "Bearer "
    // alone is refused. The scheme's case does not matter.
    if (header.size() <= scheme.size() || !EqualsIgnoringCase(header.substr(0, scheme.size()), scheme))
        return ErrorResponse(Status::Unauthenticated, "The Authorization header is not \"Bearer <token>\"");
    Reply verified = backend_.Authenticate(header.substr(scheme.size()), who);
    if (!verified.ok()) return FromReply(verified);
    return std::nullopt;
}

std::optional<HttpResponse> HttpApi::OpenStream(const HttpRequest& request, StreamRequest& stream) {
    if (auto refused = Caller(request, stream.who)) return refused;
    // The result can be ignored only because WantsStream has already accepted this path.
    DatabasePath(request.path, stream.path);
    return std::nullopt;
}

HttpResponse HttpApi::Handle(const HttpRequest& request) {
    if (request.body.size() > kMaxRequestBytes)
        return ErrorResponse(Status::InvalidArgument,
                             "The request is larger than " + std::to_string(kMaxRequestBytes) + " bytes", 413);
    const std::string& url = request.path;
    if (url == "/health") {
        if (request.method != "GET" && request.method != "HEAD")
            return ErrorResponse(Status::InvalidArgument, "Use GET", 405);
        return HttpResponse{200, "application/json", R"({"status":"ok"})", {}};
    }
    std::string path;
    // A path under "/db/" without ".json" falls through to NotFound.
    if (DatabasePath(url, path)) return Database(request, path);
    if (StartsWith(url, "/functions/")) return Function(request, url.substr(11));
    if (StartsWith(url, "/auth/")) return Account(request, url.substr(6));
    return ErrorResponse(Status::NotFound, "No such path");
}

HttpResponse HttpApi::Database(const HttpRequest& request, const std::string& path) {
    auto method = MethodNamed(request.method);
    if (!method) return ErrorResponse(Status::InvalidArgument, "Use GET, PUT, PATCH or DELETE", 405);
    Identity who;
    if (auto refused = Caller(request, who)) return *refused;
    DbRequest db;
    db.method = *method;
    db.path = path;
    db.body = request.body;
    db.wantEtag = EqualsIgnoringCase(request.Header("X-Velorin-ETag"), "true");
    // An empty If-Match is still a condition, so presence is tested and not the value.
    if (request.HasHeader("If-Match")) db.ifMatch = request.Header("If-Match");
    Reply reply = backend_.Database(who, db);
    HttpResponse response;
    // A failed precondition keeps the backend's JSON as its body, where FromReply would put an
    // error object in its place.
    if (reply.status == Status::FailedPrecondition) {
        response.status = HttpCode(reply.status);
        response.body = reply.json;
    } else {
        response = FromReply(reply);
    }
    // Set for refusals too, whenever the reply carries an ETag.
    if (!reply.etag.empty()) response.headers.emplace_back("ETag", reply.etag);
    return response;
}

HttpResponse HttpApi::Function(const HttpRequest& request, const std::string& name) {
    if (request.method != "POST") return ErrorResponse(Status::InvalidArgument, "Use POST", 405);
    Identity who;
    if (auto refused = Caller(request, who)) return *refused;
    json envelope;
    std::string why;
    // An empty body leaves envelope null, and the function then gets "{}", as it does when the
    // object has no "data".
    if (!request.body.empty()) {
        // The envelope adds one level around the data, so one more than kMaxDepth is allowed.
        if (!ParseInput(request.body, kMaxDepth + 1, envelope, why)) return ErrorResponse(Status::InvalidArgument, why);
        if (!envelope.is_object()) return ErrorResponse(Status::InvalidArgument, "The body is {\"data\": ...}");
    }
    std::string data = "{}";
    if (envelope.is_object() && envelope.contains("data")) data = Dump(envelope["data"]);
    Reply reply = backend_.Call(who, name, data);
    if (!reply.ok()) return FromReply(reply);
    HttpResponse response;
    // reply.json is already JSON text and is pasted in without parsing it again.
    response.body = "{\"result\":" + reply.json + "}";
    return response;
}

HttpResponse HttpApi::Account(const HttpRequest& request, const std::string& op) {
    static const std::pair<const char*, AuthOp> kPosts[] = {
        {"anonymous", AuthOp::Anonymous}, {"signin", AuthOp::SignIn},   {"link", AuthOp::Link},
        {"unlink", AuthOp::Unlink},       {"profile", AuthOp::Profile}, {"refresh", AuthOp::Refresh},
    };
    std::optional<AuthOp> chosen;
    if (op == "account") {
        if (request.method != "DELETE") return ErrorResponse(Status::InvalidArgument, "Use DELETE", 405);
        chosen = AuthOp::Delete;
    } else {
        // The name is settled before the method: an unknown one is 404 whatever the method, a
        // known one with the wrong method is 405.
        for (auto& [name, value] : kPosts)
            if (op == name) chosen = value;
        if (!chosen) return ErrorResponse(Status::NotFound, "No such path");
        if (request.method != "POST") return ErrorResponse(Status::InvalidArgument, "Use POST", 405);
    }
    Identity who;
    // Signing in without a token passes as Nobody, but a bad Authorization header is refused even
    // there.
    if (auto refused = Caller(request, who)) return *refused;
    return FromReply(backend_.Accounts(who, *chosen, request.body));
}

}  // namespace Server
