#pragma once
// velorin-server's HTTP side: the backend's HTTP interface on cpp-httplib, one log line per request,
// event streams, a body limit, and a stop that lets the requests in flight finish.
#include <memory>
#include <string>

#include "server/backend.h"

namespace Server {

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;                 // 0: any free port
    int threads = 32;             // requests served at once
    int maxStreams = 24;          // event streams open at once (each holds a thread)
    int keepAliveSeconds = 15;    // a stream's "keep-alive" event when it has been quiet this long
};

class HttpServer {
public:
    HttpServer(Backend& backend, HttpServerOptions options);
    ~HttpServer();

    // Takes the address; false with the reason (for example the port is taken).
    bool Bind(std::string& error);
    int Port() const;
    // Serves until Stop; returns once every request in flight has been answered.
    void Serve();
    // From any thread (a signal watcher): stops taking requests and ends the event streams.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Server
