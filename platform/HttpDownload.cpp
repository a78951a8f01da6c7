#include "platform/HttpDownload.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <curl/curl.h>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

bool InitCurl() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// The number at the start of the text, 0 when there is none.
int ReadNumber(std::string_view text) {
    int value = 0;
    for (size_t i = 0;
         i < text.size() && i < 9 && std::isdigit(static_cast<unsigned char>(text[i])); i++)
        value = value * 10 + (text[i] - '0');
    return value;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return lower == std::tolower(static_cast<unsigned char>(c));
           });
}

// Spaces and bytes above 127 percent-encoded; the rest as it is, for curl to
// check.
std::string EncodeUrl(const char* url) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(url); *p; p++) {
        if (*p == ' ' || *p >= 0x80) {
            encoded += '%';
            encoded += kHex[*p >> 4];
            encoded += kHex[*p & 15];
        } else {
            encoded += char(*p);
        }
    }
    return encoded;
}

} // namespace

// The curl handles of one transfer and what has arrived of its answer.
class HttpDownload::Transfer {
public:
    Transfer() {
        if (!InitCurl()) return;
        m_easy = curl_easy_init();
        m_multi = curl_multi_init();
    }
    ~Transfer() {
        if (m_attached) curl_multi_remove_handle(m_multi, m_easy);
        if (m_easy) curl_easy_cleanup(m_easy);
        if (m_multi) curl_multi_cleanup(m_multi);
        curl_slist_free_all(m_headers);
    }

    bool IsReady() const { return m_easy && m_multi; }

    void SetAddressCheck(std::function<bool(const char*)> check) { m_check = std::move(check); }
    void SetStopCheck(std::function<bool()> stopped) { m_stopped = std::move(stopped); }

    bool Open(const char* url, const char* userAgent, int timeout) {
        if (!IsReady() || m_started || !url) return false;
        m_started = true;
        if (!Start(url, userAgent)) return false;
        RunUntil([this] { return m_headersDone; }, timeout);
        m_opened = m_headersDone || Succeeded();
        return m_opened;
    }

    std::int64_t GetContentLength() const {
        curl_off_t length = -1;
        if (!m_opened ||
            curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
            return -1;
        return length;
    }

    bool Read(void* buffer, int size, int* got, int timeout) {
        *got = 0;
        if (!m_opened) return false;
        if (!HasPending() && !m_finished) RunUntil([this] { return HasPending(); }, timeout);
        if (HasPending()) {
            *got = Take(buffer, size);
            return true;
        }
        return Succeeded();
    }

private:
    template <class VALUE> bool Set(CURLoption option, VALUE value) {
        return curl_easy_setopt(m_easy, option, value) == CURLE_OK;
    }

    bool Start(const char* url, const char* userAgent) {
        bool secure = StartsWithNoCase(url, "https://");
        if (!secure && !StartsWithNoCase(url, "http://")) return false;
        m_headers = curl_slist_append(m_headers, "Cache-Control: no-cache");
        m_headers = curl_slist_append(m_headers, "Pragma: no-cache");
        std::string encoded = EncodeUrl(url);
        bool set =
            m_headers && Set(CURLOPT_URL, encoded.c_str()) && Set(CURLOPT_USERAGENT, userAgent) &&
            Set(CURLOPT_HTTPHEADER, m_headers) && Set(CURLOPT_PROTOCOLS_STR, "http,https") &&
            Set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https") &&
            Set(CURLOPT_FOLLOWLOCATION, 1L) && Set(CURLOPT_MAXREDIRS, long(kMaxRedirects)) &&
            Set(CURLOPT_SSL_VERIFYPEER, 1L) && Set(CURLOPT_SSL_VERIFYHOST, 2L) &&
            Set(CURLOPT_NOSIGNAL, 1L) && Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) &&
            Set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader) && Set(CURLOPT_HEADERDATA, this) &&
            Set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody) && Set(CURLOPT_WRITEDATA, this) &&
            (!m_check ||
             (Set(CURLOPT_PREREQFUNCTION, &Transfer::OnRequest) && Set(CURLOPT_PREREQDATA, this)));
        if (!set || curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) return false;
        m_attached = true;
        return true;
    }

    // Runs the transfer until done() holds or the transfer ends, waiting at
    // most timeout ms; a stop request ends it as failed.
    void RunUntil(const std::function<bool()>& done, int timeout) {
        Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
        for (;;) {
            if (m_stopped && m_stopped()) {
                m_finished = true;
                m_succeeded = false;
                return;
            }
            int running = 0;
            if (curl_multi_perform(m_multi, &running) != CURLM_OK) m_finished = true;
            TakeResult();
            if (done() || m_finished) return;
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return;
            const int64_t wait =
                m_stopped ? std::min<int64_t>(left.count(), kStopPollMs) : int64_t(left.count());
            curl_multi_poll(m_multi, nullptr, 0, int(wait), nullptr);
        }
    }

    // Before each request, the first and every redirect, once connected.
    static int OnRequest(void* user, char*, char*, int, int) {
        auto* transfer = static_cast<Transfer*>(user);
        const char* url = nullptr;
        if (curl_easy_getinfo(transfer->m_easy, CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || !url ||
            !transfer->m_check(url))
            return CURL_PREREQFUNC_ABORT;
        return CURL_PREREQFUNC_OK;
    }

    int Take(void* buffer, int size) {
        int count = std::min(size, int(m_body.size() - m_taken));
        std::memcpy(buffer, m_body.data() + m_taken, size_t(count));
        m_taken += size_t(count);
        if (m_taken == m_body.size()) {
            m_body.clear();
            m_taken = 0;
        }
        return count;
    }

    bool HasPending() const { return m_body.size() > m_taken; }
    bool Succeeded() const { return m_finished && m_succeeded; }

    void TakeResult() {
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            m_finished = true;
            m_succeeded = message->data.result == CURLE_OK;
        }
    }

    // Called with each header line, status lines and the blank line that ends
    // a block included. A block ends the wait for the answer unless curl goes
    // on: an interim answer (1xx) or a redirect it follows.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            size_t space = line.find(' ');
            transfer->m_status =
                space == std::string_view::npos ? 0 : ReadNumber(line.substr(space + 1));
            transfer->m_hasLocation = false;
        } else if (line == "\r\n" || line == "\n") {
            int status = transfer->m_status;
            if (status >= 200 && !(status / 100 == 3 && transfer->m_hasLocation))
                transfer->m_headersDone = true;
        } else if (StartsWithNoCase(line, "location:")) {
            std::string_view value = line.substr(9);
            transfer->m_hasLocation = value.find_first_not_of(" \t\r\n") != std::string_view::npos;
        }
        return size * count;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        transfer->m_body.append(data, size * count);
        transfer->m_headersDone = true;
        return size * count;
    }

    std::function<bool(const char*)> m_check;
    std::function<bool()> m_stopped;
    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    curl_slist* m_headers = nullptr;
    bool m_attached = false;
    bool m_started = false;
    bool m_opened = false;
    int m_status = 0;           // of the header block being read
    bool m_hasLocation = false; // of the header block being read
    bool m_headersDone = false; // the final answer's headers have arrived
    bool m_finished = false;
    bool m_succeeded = false;
    std::string m_body; // arrived and not yet read from m_taken on
    size_t m_taken = 0;
};

HttpDownload::HttpDownload() : m_transfer(std::make_unique<Transfer>()) {}

HttpDownload::~HttpDownload() = default;

bool HttpDownload::IsReady() const {
    return m_transfer->IsReady();
}

void HttpDownload::SetAddressCheck(std::function<bool(const char* url)> check) {
    m_transfer->SetAddressCheck(std::move(check));
}

void HttpDownload::SetStopCheck(std::function<bool()> stopped) {
    m_transfer->SetStopCheck(std::move(stopped));
}

bool HttpDownload::Open(const char* url, const char* userAgent, int timeout) {
    return m_transfer->Open(url, userAgent, timeout);
}

std::int64_t HttpDownload::GetContentLength() const {
    return m_transfer->GetContentLength();
}

bool HttpDownload::Read(void* buffer, int size, int* got, int timeout) {
    return m_transfer->Read(buffer, size, got, timeout);
}

} // namespace platform
