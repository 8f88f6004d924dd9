// The libcurl multi handle, its transfers and their hand-back to the main thread.
#include "platform/services/Http.h"
#include "platform/core/Engine.h"
#include <curl/curl.h>
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace engine {
namespace {

// Runs HTTP requests on one libcurl multi handle that is driven by repeated calls to Poll. Start
// builds a Transfer, gives its easy handle to curl and keeps it in the shared State; Poll lets
// curl feed OnBody and OnHeader, then passes ended transfers to Finish, which fills in the
// outcome, frees the curl objects and runs the callback. Refused and offline requests skip curl
// and wait in a list for the next Poll. State has no lock, so the calls belong on one thread.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    HttpResponse response;
    Http::Callback callback;
    bool overflow = false;
};

struct State {
    bool hooked = false;
    bool offline = false;
    CURLM* multi = nullptr;
    // curl holds raw pointers to each Transfer, so it lives on the heap, where its address stays
    // the same when the map takes ownership.
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    // Refused or offline requests, answered on the next poll so callers never re-enter themselves.
    std::vector<std::pair<HttpResponse, Http::Callback>> immediate;
};

State& S() {
    static State s;
    return s;
}

CURLM* Multi() {
    State& s = S();
    if (!s.multi) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        s.multi = curl_multi_init();
    }
    return s.multi;
}

size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    // Checked before appending, so the body never grows past maxBytes: with a limit of 1000 and
    // 900 held, a chunk of 200 is rejected whole. The flag lets Finish tell this from other write
    // errors.
    if (t->response.body.size() + bytes > t->request.maxBytes) {
        t->overflow = true;
        return 0;  // curl ends the transfer with a write error
    }
    t->response.body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * n);
    // Header names ignore case, so the match uses the lowered copy while the value is cut from the
    // original line.
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // A redirect's headers come first; the last answer's value wins.
    if (lower.rfind("http/", 0) == 0) t->response.retryAfter.clear();
    if (lower.rfind("retry-after:", 0) == 0) {
        // 12 is the length of "retry-after:". From "Retry-After: 120\r\n" v is " 120\r\n", b is 1
        // and e is 3, which leaves "120".
        std::string v = line.substr(12);
        size_t b = v.find_first_not_of(" \t"), e = v.find_last_not_of(" \t\r\n");
        t->response.retryAfter = b == std::string::npos ? "" : v.substr(b, e - b + 1);
    }
    // Returning any other count would make curl abort the transfer.
    return size * n;
}

// Covers failures before a connection exists; a timeout is reported as an error but not as
// unreachable.
bool Unreachable(CURLcode code) {
    return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_CONNECT;
}

void Finish(CURL* easy, CURLcode code) {
    State& s = S();
    auto it = s.running.find(easy);
    if (it == s.running.end()) return;
    // Taken out of the map before the callback runs, because the callback may call Start and
    // change the map. The local pointer keeps the response alive until the callback returns.
    std::unique_ptr<Transfer> t = std::move(it->second);
    s.running.erase(it);
    curl_multi_remove_handle(s.multi, easy);
    // A 404 or 500 also arrives as CURLE_OK, so callers must look at status as well as completed.
    if (code == CURLE_OK) {
        t->response.completed = true;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t->response.status);
    } else if (t->overflow) {
        t->response.error = "answer larger than " + std::to_string(t->request.maxBytes) + " bytes";
    } else {
        t->response.unreachable = Unreachable(code);
        // curl's own texts name the host at most, never the credentials or the query.
        t->response.error = curl_easy_strerror(code);
    }
    // The easy handle must have left the multi handle first, and its header list is freed after it
    // because curl does not copy that list.
    curl_easy_cleanup(easy);
    curl_slist_free_all(t->headers);
    if (t->callback) t->callback(t->response);
}

}  // namespace

bool Http::IsAllowedUrl(const std::string& url, std::string& why) {
    auto colon = url.find("://");
    std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") {
        why = "only http and https addresses are contacted";
        return false;
    }
    if (url.size() <= colon + 3 || url.find_first_of(" \t\r\n") != std::string::npos) {
        why = "not a usable address";
        return false;
    }
    return true;
}

std::string Http::Redact(const std::string& url) {
    std::string out = url;
    auto scheme = out.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t pathStart = out.find_first_of("/?#", hostStart);
    // Searching back from the path's start ignores an '@' inside the path or query. For
    // "u:p@h/a?k=1" hostStart is 0, pathStart 5 and at 3, giving "***@h/a?***".
    size_t at = out.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
    if (at != std::string::npos && at >= hostStart) out = out.substr(0, hostStart) + "***@" + out.substr(at + 1);
    if (auto q = out.find('?'); q != std::string::npos) out = out.substr(0, q) + "?***";
    return out;
}

void Http::Start(const HttpRequest& request, Callback callback) {
    State& s = S();
    std::string why;
    // Offline takes precedence in the answer: a refused URL is then reported as "offline" and
    // unreachable too.
    if (!IsAllowedUrl(request.url, why) || s.offline) {
        HttpResponse r;
        r.unreachable = s.offline;
        r.error = s.offline ? "offline" : why;
        s.immediate.emplace_back(std::move(r), std::move(callback));
        return;
    }
    auto t = std::make_unique<Transfer>();
    // curl does not copy the POST body, so it must be read from this copy, which lasts as long as
    // the transfer.
    t->request = request;
    t->callback = std::move(callback);
    CURL* e = curl_easy_init();
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect target never passes through IsAllowedUrl, so curl has to apply the same scheme
    // limit.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->request.timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->request.connectTimeoutMs);
    // Stops an answer whose announced size is too large; OnBody catches those that announce none
    // or grow when decompressed.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "quorvane");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Any other method is sent as curl's default GET, and the body is ignored.
    if (t->request.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.c_str());
        // With an explicit size, a body containing zero bytes is sent whole.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
    }
    for (const std::string& h : t->request.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_multi_add_handle(Multi(), e);
    s.running.emplace(e, std::move(t));
}

void Http::Poll() {
    State& s = S();
    if (!s.immediate.empty()) {
        // Moved out first, so a callback that starts another refused request adds it for the next
        // Poll instead of changing the vector being walked.
        auto now = std::move(s.immediate);
        s.immediate.clear();
        for (auto& [r, cb] : now)
            if (cb) cb(r);
    }
    if (!s.multi || s.running.empty()) return;
    int still = 0;
    curl_multi_perform(s.multi, &still);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(s.multi, &left))
        if (m->msg == CURLMSG_DONE) Finish(m->easy_handle, m->data.result);
}

void Http::PollWait(int ms) {
    State& s = S();
    // Without this check curl would wait the full time even with no transfer running.
    if (s.multi && !s.running.empty()) curl_multi_poll(s.multi, nullptr, 0, ms, nullptr);
    Poll();
}

std::size_t Http::Pending() { return S().running.size() + S().immediate.size(); }

bool Http::Available() {
    if (!Multi()) return false;
    const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
    bool http = false, https = false;
    // The protocol list ends with a null pointer and reflects how the installed libcurl was built;
    // no connection is tried.
    for (const char* const* p = v ? v->protocols : nullptr; p && *p; ++p) {
        http = http || std::string(*p) == "http";
        https = https || std::string(*p) == "https";
    }
    return http && https;
}

void Http::Install() {
    State& s = S();
    if (s.hooked) return;
    s.hooked = true;
    Engine::Hooks().beginFrame.push_back([] { Http::Poll(); });
}

// Start alone reads this flag, so transfers already running carry on.
void Http::SetOffline(bool offline) { S().offline = offline; }
bool Http::Offline() { return S().offline; }

void Http::Reset() {
    State& s = S();
    // The multi handle and the hooked flag are kept, so requests can start again without another
    // Install.
    for (auto& [easy, t] : s.running) {
        curl_multi_remove_handle(s.multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(t->headers);
    }
    s.running.clear();
    s.immediate.clear();
    s.offline = false;
}

}  // namespace engine
