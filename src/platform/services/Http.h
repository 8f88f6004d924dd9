// Outside HTTP(S) requests on libcurl's multi interface, advanced from the frame loop (no threads).
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;
    std::string method = "GET";  // GET or POST
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    long timeoutMs = 8000;             // the whole exchange; a server that hangs is cut here
    long connectTimeoutMs = 4000;
    std::size_t maxBytes = 1u << 20;   // a larger answer is cut and reported as an error
};

struct HttpResponse {
    bool completed = false;   // an HTTP answer arrived (any status)
    bool unreachable = false; // no route, no name, refused, or the run is offline
    long status = 0;
    std::string body;
    std::string retryAfter;   // the Retry-After header, as sent
    std::string error;        // why it did not complete; never holds credentials
};

class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Only http and https are ever contacted (redirects too); anything else is refused here.
    static bool IsAllowedUrl(const std::string& url, std::string& why);
    // The URL with any user:password@ and the query string blanked, for log lines.
    static std::string Redact(const std::string& url);

    // Starts a request; the callback runs on the main thread from a later Poll, exactly once.
    // A refused URL or an offline run calls back on the next Poll as well, never inside Start.
    static void Start(const HttpRequest& request, Callback callback);
    // Advances transfers without blocking; hooked into the frame loop by Install.
    static void Poll();
    // Waits up to ms for socket activity, then polls (tests and tools that have no frame loop).
    static void PollWait(int ms);
    static std::size_t Pending();

    // Whether libcurl is usable here with both schemes (the remote-configuration dependency check).
    static bool Available();
    static void Install();
    // An offline run answers every request as unreachable without touching the network.
    static void SetOffline(bool offline);
    static bool Offline();
    // Cancels every transfer without calling back (tests, shutdown).
    static void Reset();
};

}  // namespace engine
