#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// One GET over HTTP or HTTPS: opened first, then read in blocks as the body
// arrives. TLS certificates and host names are always verified. Redirects are
// followed at most kMaxRedirects times, only to http and https addresses, and
// never from https to http. Proxies come from the usual environment variables
// (http_proxy, https_proxy, no_proxy). Nothing is cached, no cookie is kept and
// nothing is logged. The HTTP status is not examined: an error page is a body
// like any other.
namespace platform {

class HttpDownload {
public:
    static constexpr int kMaxRedirects = 10;

    HttpDownload();
    ~HttpDownload();
    HttpDownload(const HttpDownload&) = delete;
    HttpDownload& operator=(const HttpDownload&) = delete;

    // False when the transfer library could not be set up; Open fails then.
    bool IsReady() const;

    // Set before Open. Every address asked, the first and each redirect, is
    // given to the check before its request is sent; one refused fails the
    // transfer.
    void SetAddressCheck(std::function<bool(const char* url)> check);
    // Asked every kStopPollMs while Open or Read waits: once it answers true
    // the transfer fails at once, as one cut short does.
    void SetStopCheck(std::function<bool()> stopped);
    static constexpr int kStopPollMs = 50;

    // Sends the request for a UTF-8 address beginning "http://" or "https://" in
    // any case (spaces and bytes above 127 are percent-encoded) and waits up to
    // timeout ms for the headers of the final answer. False for any other
    // address, or when no answer came: no connection, a refused certificate, a
    // redirect not followed, or the time-out. Called once per object.
    bool Open(const char* url, const char* userAgent, int timeout);
    // The answer's Content-Length, or -1 when it gave none.
    std::int64_t GetContentLength() const;

    // Reads at most size bytes of the body into buffer. True with *got bytes,
    // and with *got 0 at the end of the body. False when nothing arrived within
    // timeout ms, after which a later call may go on, or when the transfer
    // failed (cut short, a broken connection), after which every call fails at once.
    bool Read(void* buffer, int size, int* got, int timeout);

private:
    class Transfer;

    std::unique_ptr<Transfer> m_transfer;
};

} // namespace platform
