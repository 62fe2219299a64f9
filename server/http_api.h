#pragma once
// The HTTP interface of the backend as plain requests and answers, without sockets: the server glue
// feeds it, the fuzzer drives it. Event streams are opened here and run by the glue.
#include <string>
#include <utility>
#include <vector>

#include "server/backend.h"

namespace Server {

struct HttpRequest {
    std::string method;  // "GET", "PUT", ...
    std::string path;    // decoded, without the query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (any case); empty when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// A stream the glue should run: who listens where.
struct StreamRequest {
    Identity who;
    std::string path;
};

class HttpApi {
public:
    explicit HttpApi(Backend& backend) : backend_(backend) {}

    // Whether the request asks for an event stream (a GET of the database with Accept: text/event-stream).
    static bool WantsStream(const HttpRequest& request);
    // For a stream request: the refusal to send, or none with the stream's identity and path filled in.
    std::optional<HttpResponse> OpenStream(const HttpRequest& request, StreamRequest& stream);
    // Any other request.
    HttpResponse Handle(const HttpRequest& request);

    // The text of one server-sent event.
    static std::string EventText(const std::string& type, const std::string& data);
    static HttpResponse ErrorResponse(Status status, const std::string& message, int httpCode = 0);

private:
    // Fills who from the Authorization header; an error response when the header is bad.
    std::optional<HttpResponse> Caller(const HttpRequest& request, Identity& who);
    HttpResponse Database(const HttpRequest& request, const std::string& path);
    HttpResponse Function(const HttpRequest& request, const std::string& name);
    HttpResponse Account(const HttpRequest& request, const std::string& op);

    Backend& backend_;
};

}  // namespace Server
