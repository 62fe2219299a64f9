/*
 * Runs HttpApi on httplib, answering plain requests at once and keeping event streams open. For a
 * stream, the backend's listener queues event text in a shared Stream, and Pump, called repeatedly
 * on a worker thread, writes the queue to the client. An open stream occupies that thread for as
 * long as it lasts. Bind has to succeed before Serve, which blocks until Stop ends the streams and
 * closes the listening socket.
 */
#include "server/http_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <set>

#include "engine/format.h"
#include "engine/log.h"
#include "server/http_api.h"
#include "server/limits.h"

namespace Server {

namespace {

// A request's pre-routing handler and logger run on the same worker thread, so the start time
// needs no lock.
thread_local std::chrono::steady_clock::time_point requestStart;
constexpr size_t kMaxQueuedEvents = 10000;

// httplib's stop() does nothing before listening has begun; closing the socket works at any time, so a
// signal that comes early still stops the server.
class StoppableServer : public httplib::Server {
public:
    void CloseListener() {
        // The exchange gives the socket to one caller only; a second call finds INVALID_SOCKET and
        // cannot close a descriptor that has since been reused.
        auto sock = svr_sock_.exchange(INVALID_SOCKET);
        if (sock != INVALID_SOCKET) {
            ::shutdown(sock, SHUT_RDWR);
            ::close(sock);
        }
    }
};

// What a listener heard, waiting for the stream's thread to send it.
struct Stream {
    // Guards events and ended, which the listener, Pump and End touch from different threads.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> events;
    // Once set it stays set: the listener drops further events, and Pump closes the stream after
    // sending what is queued.
    bool ended = false;
};

// A path fit for a log line: no control bytes, not too long.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 200);
    // The cast keeps UTF-8 bytes, negative as signed char, from being replaced.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    if (text.size() > out.size()) out += "...";
    return out;
}

HttpRequest FromHttplib(const httplib::Request& req) {
    HttpRequest request;
    request.method = req.method;
    request.path = req.path;
    for (auto& [key, value] : req.headers) request.headers.emplace_back(key, value);
    request.body = req.body;
    return request;
}

void Send(const HttpResponse& from, httplib::Response& res) {
    res.status = from.status;
    for (auto& [key, value] : from.headers) res.set_header(key, value);
    res.set_content(from.body, from.contentType);
}

}  // namespace

struct HttpServer::Impl {
    Backend& backend;
    HttpServerOptions options;
    HttpApi api;
    StoppableServer server;
    int port = 0;
    std::atomic<bool> stopping{false};
    // Slots taken, including those of streams still subscribing. Each successful claim is given
    // back once, on a refused subscription or at the stream's release.
    std::atomic<int> openStreams{0};
    // Guards streams. Where both locks are held, this one is taken before a Stream's own mutex.
    std::mutex streamsMutex;
    std::set<std::shared_ptr<Stream>> streams;

    Impl(Backend& b, HttpServerOptions o) : backend(b), options(std::move(o)), api(b) {}

    void Serve(const httplib::Request& req, httplib::Response& res) {
        HttpRequest request = FromHttplib(req);
        if (HttpApi::WantsStream(request)) return ServeStream(request, res);
        Send(api.Handle(request), res);
    }

    void ServeStream(const HttpRequest& request, httplib::Response& res) {
        StreamRequest wanted;
        if (auto refused = api.OpenStream(request, wanted)) return Send(*refused, res);
        // Claiming before testing keeps two simultaneous requests from both taking the last slot.
        // With maxStreams 2 and two open, fetch_add returns 2, and the claim is undone.
        if (openStreams.fetch_add(1) >= options.maxStreams) {
            openStreams.fetch_sub(1);
            return Send(HttpApi::ErrorResponse(Status::Internal, "Too many event streams; try again later", 503), res);
        }
        // Shared, because the listener and the response callbacks use it after this function has
        // returned.
        auto stream = std::make_shared<Stream>();
        Reply refusal;
        // Events heard before the response starts simply wait in the queue.
        SubscriptionId id = backend.Subscribe(wanted.who, wanted.path, [stream](const DbEvent& e) {
            std::lock_guard lock(stream->mutex);
            // A client that stopped reading is let go rather than remembered without end.
            if (stream->ended) return;
            // With 10000 events waiting, the next one is dropped and ends the stream; those
            // already queued can still be sent.
            if (stream->events.size() >= kMaxQueuedEvents) stream->ended = true;
            else stream->events.push_back(HttpApi::EventText(e.type, R"({"path":)" + Quote(e.path) + R"(,"data":)" + e.data + "}"));
            stream->wake.notify_one();
        }, refusal);
        // An id of 0 means the subscription was refused, so the slot goes back and no stream is
        // registered.
        if (!id) {
            openStreams.fetch_sub(1);
            return Send(HttpApi::ErrorResponse(refusal.status, refusal.message), res);
        }
        {
            std::lock_guard lock(streamsMutex);
            streams.insert(stream);
            // Stop sets stopping before it takes this lock. Either it finds the stream in the set,
            // or this test sees the flag; without the test a stream opened during a stop could
            // miss its end.
            if (stopping) End(*stream);
        }
        res.set_header("Cache-Control", "no-cache");
        // httplib calls the first function until the stream is done or fails, and the second when
        // the response is released, which undoes the subscription, the registration and the slot.
        res.set_chunked_content_provider(
            "text/event-stream",
            [this, stream](size_t, httplib::DataSink& sink) { return Pump(*stream, sink); },
            [this, stream, id](bool) {
                backend.Unsubscribe(id);
                std::lock_guard lock(streamsMutex);
                streams.erase(stream);
                openStreams.fetch_sub(1);
            });
    }

    // Sends what the stream heard, or a keep-alive after a quiet while; ends the stream at the stop.
    bool Pump(Stream& stream, httplib::DataSink& sink) {
        // The queue is swapped out under the lock and written after it is released, so a slow
        // client does not block the listener.
        std::deque<std::string> ready;
        bool ended;
        {
            std::unique_lock lock(stream.mutex);
            // The condition is tested before waiting too, so events queued between two calls go
            // out without delay.
            stream.wake.wait_for(lock, std::chrono::seconds(options.keepAliveSeconds),
                                 [&] { return stream.ended || !stream.events.empty(); });
            ready.swap(stream.events);
            ended = stream.ended;
        }
        // Writing now and then also reveals a client that has gone away, since the write then
        // fails.
        if (ready.empty() && !ended) ready.push_back(HttpApi::EventText("keep-alive", "null"));
        for (auto& text : ready)
            if (!sink.write(text.data(), text.size())) return false;
        // Comes after the writes, so events queued before the end still reach the client.
        if (ended) sink.done();
        return true;
    }

    // Setting ended under the lock keeps the wake-up from falling between Pump's test and its
    // wait.
    static void End(Stream& stream) {
        std::lock_guard lock(stream.mutex);
        stream.ended = true;
        stream.wake.notify_all();
    }

    // Quotes and backslashes are enough to escape because keys hold no control characters: a"b
    // becomes "a\"b".
    static std::string Quote(const std::string& path) {
        std::string out = "\"";
        for (char c : path) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    }
};

HttpServer::HttpServer(Backend& backend, HttpServerOptions options)
    : impl_(std::make_unique<Impl>(backend, std::move(options))) {
    auto& d = *impl_;
    // With at least two threads, a single open stream leaves one for other requests.
    int threads = std::max(2, d.options.threads);
    // httplib takes ownership of the pool and deletes it.
    d.server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // The same limit as in HttpApi::Handle, applied while httplib reads the body.
    d.server.set_payload_max_length(kMaxRequestBytes);
    // Only SO_REUSEADDR: httplib's default adds SO_REUSEPORT, which would let a second server share the
    // port instead of refusing to start.
    d.server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    d.server.set_tcp_nodelay(true);  // small answers go out at once, not after the peer's delayed ack
    d.server.set_keep_alive_timeout(2);  // an idle connection holds a stop back no longer than this
    d.server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Paths are routed in HttpApi, so each method takes every path. httplib sends HEAD through the
    // Get handlers.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->Serve(req, res); };
    d.server.Get(".*", handler);
    d.server.Post(".*", handler);
    d.server.Put(".*", handler);
    d.server.Patch(".*", handler);
    d.server.Delete(".*", handler);
    d.server.Options(".*", handler);
    d.server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib also comes here for error answers that HttpApi wrote; those have a body and stay
        // as they are.
        if (!res.body.empty()) return;
        Status status = res.status == 404 ? Status::NotFound : res.status >= 500 ? Status::Internal
                                                                                : Status::InvalidArgument;
        std::string message = res.status == 413 ? "The request is larger than " + std::to_string(kMaxRequestBytes) +
                                                      " bytes"
                                                : "The request was refused";
        // Passing res.status keeps httplib's own code, such as 413, instead of one derived from
        // status.
        HttpResponse error = HttpApi::ErrorResponse(status, message, res.status);
        res.set_content(error.body, error.contentType);
    });
    // The client gets a fixed text, without the exception's message.
    d.server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        HttpResponse error = HttpApi::ErrorResponse(Status::Internal, "The request failed");
        res.status = error.status;
        res.set_content(error.body, error.contentType);
    });
    d.server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart).count();
        // Rounds to hundredths: 1.23456 ms is logged as 1.23.
        Engine::Log::Info(Engine::Format("[Http] {0} {1} {2} {3} ms", req.method, Printable(req.path), res.status,
                                         std::round(ms * 100) / 100));
    });
}

HttpServer::~HttpServer() = default;

bool HttpServer::Bind(std::string& error) {
    auto& d = *impl_;
    // Port 0 lets the system choose a free port, which Port() then reports.
    if (d.options.port == 0) {
        d.port = d.server.bind_to_any_port(d.options.host);
        if (d.port > 0) return true;
    } else if (d.server.bind_to_port(d.options.host, d.options.port)) {
        d.port = d.options.port;
        return true;
    }
    error = "cannot listen on " + d.options.host + ":" + std::to_string(d.options.port) +
            " (the port is taken or the address is not this machine's)";
    return false;
}

int HttpServer::Port() const { return impl_->port; }

void HttpServer::Serve() { impl_->server.listen_after_bind(); }

// Streams end before the listener closes: Serve waits for its worker threads, and a stream left
// waiting would hold one back until its keep-alive wait ran out.
void HttpServer::Stop() {
    auto& d = *impl_;
    d.stopping = true;
    {
        std::lock_guard lock(d.streamsMutex);
        for (auto& stream : d.streams) Impl::End(*stream);
    }
    d.server.CloseListener();
}

}  // namespace Server
